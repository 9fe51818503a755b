// SPDX-License-Identifier: MIT
// The test programs' counting allocator: linked into a test program, it counts every heap
// allocation the program makes, whoever makes it: malloc, calloc, realloc and operator new
// (which allocates through malloc). Under AddressSanitizer, whose allocator cannot be replaced,
// its allocation hook does the counting.
#pragma once

// Allocations made by the program so far.
long AllocationCount();
