#pragma once

// The checks of the data builder: the constraints the programs' code relies on in the
// translation texts, the lessons and sections tables and the other files of the install
// folder. Each broken constraint is an error naming the file and the line, text or record.
//
// A missing file or translation text is only a warning, so a data set can be built while its
// content is being written; with `complete` set it is an error too.

#include "tools/data_set.h"
#include "tools/problems.h"

namespace vok::data {

struct CheckOptions {
    bool complete { false };
};

void check_data_set(const DataSet&, const CheckOptions&, Problems&);

}
