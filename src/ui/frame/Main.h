// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program: the command-line forms, else start-up and the windows.
int ostrelMain(int argc, char** argv);
