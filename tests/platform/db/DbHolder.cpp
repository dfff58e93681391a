// Holds a database open from another process for the in-use tests: prints "open" (or the
// error kind) and waits for a line on its input.
#include "Connection.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    zdb::TConnection db;
    db.SetDataSource(QString::fromLocal8Bit(argv[1]));
    db.SetExclusive(std::string(argv[2]) == "exclusive");
    try {
        db.Open();
        if (argc > 3)
            db.Execute(QString::fromLocal8Bit(argv[3]));
    } catch (const zdb::EDatabaseError& e) {
        std::cout << "error " << int(e.Kind()) << " " << e.what() << std::endl;
        return 1;
    }
    std::cout << "open" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
