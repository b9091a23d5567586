// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable failure output for the texts the batch tests compare: gtest finds this beside QString
// and prints the text instead of its bytes. Defined once in main.cpp.

#include <QString>

#include <ostream>

void PrintTo(const QString& text, std::ostream* os);
