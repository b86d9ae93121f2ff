// SPDX-License-Identifier: GPL-2.0-or-later
// Qt ends a program that finds no display with an abort and the advice to reinstall it. Called
// before the application object is made, this turns that end into a plain message on standard
// error and ExitStatus::NoDisplay. Main thread, once.
#pragma once

void ExitPlainlyWithoutDisplay();
