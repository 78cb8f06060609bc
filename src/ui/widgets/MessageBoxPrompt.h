// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes message boxes the default way of asking the user (with OSTREL_UNATTENDED set, or without a
// widget application, questions still go to stderr with the safe answer).
void installMessageBoxPrompt();
