/*
 * Takes the login name from the password entry of the effective user, else from $USER.
 */
#include "UserName.h"

#include <pwd.h>
#include <unistd.h>

QString GetWindowsUserName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}
