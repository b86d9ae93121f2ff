// SPDX-License-Identifier: GPL-2.0-or-later
// server_book_window FOLDER PREFIX COUNT: another program of the user's writing the server book
// in the settings under FOLDER, by the script of ServerBookScript.h.
#include "ServerBookScript.h"

#include <QSettings>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(argv[1]));
    ServerBook book;
    PlayScript(book, argv[2], std::atoi(argv[3]));
    return 0;
}
