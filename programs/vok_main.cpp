// The lesson engine: one action per run, chosen by the launcher.
int main()
{
    return 0;
}
