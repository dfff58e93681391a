#pragma once

#include <QString>

// Login name of the user running the program.
QString GetWindowsUserName();
