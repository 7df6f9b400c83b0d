// The launcher: the program students start.
int main()
{
    return 0;
}
