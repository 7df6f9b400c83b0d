#pragma once

// The lesson-screen kit: text rows and word rules, timed presenters, button and key
// callbacks, advice widgets and message box, practice-text chooser.

#include "engine/text/advice.h"
#include "engine/text/callbacks.h"
#include "engine/text/chooser.h"
#include "engine/text/presenters.h"
#include "engine/text/rows.h"
