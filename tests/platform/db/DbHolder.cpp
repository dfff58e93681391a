// Holds a database open from another process for the in-use and crash tests: runs the
// statements given after the mode ("BEGIN" opens a transaction), prints "open" (or the error
// kind) and waits for a line on its input. With the mode "create", it creates <folder>/0.rivo,
// 1.rivo... until it is killed.
#include "Connection.h"

#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QString target = QString::fromLocal8Bit(argv[1]);
    const std::string mode = argv[2];
    if (mode == "create") {
        std::cout << "open" << std::endl;
        for (int i = 0;; ++i)
            zdb::TConnection::CreateDatabase(QDir(target).filePath(QString::number(i) + ".rivo"));
    }
    zdb::TConnection db;
    db.SetDataSource(target);
    db.SetExclusive(mode == "exclusive");
    try {
        db.Open();
        for (int i = 3; i < argc; ++i) {
            if (std::string(argv[i]) == "BEGIN")
                db.BeginTrans();
            else
                db.Execute(QString::fromLocal8Bit(argv[i]));
        }
    } catch (const zdb::EDatabaseError& e) {
        std::cout << "error " << int(e.Kind()) << " " << e.what() << std::endl;
        return 1;
    }
    std::cout << "open" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
