// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

int main(int argc, char** argv)
{
    // Hands the arguments on unchanged; whatever ostrelMain returns becomes the process's exit
    // status.
    return ostrelMain(argc, argv);
}
