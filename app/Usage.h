// SPDX-License-Identifier: MIT
// The answers of the program to --help, --version and --print-config.
#pragma once

// Answers --help, --version or --print-config (the first of them asked for in the first 18
// arguments) on standard output without starting the platform. Returns 1 with the exit status
// in *status when it answered, 0 when none was asked for.
int AnswerInformationOption(int argc, char** argv, int* status);
