// Shows one of the small dialogs, translated in English, on a private copy of a design:
//   dialogs_demo NAME [design]
// NAME is frmEditGlobalVar, frmAbout, frmPub, frmGlobalVar, frmImagePP or frmPickList.
#include "Connection.h"
#include "ProgramFolders.h"
#include "RuntimeLanguage.h"
#include "TPictureBox.h"
#include "UAbout.h"
#include "UEditGlobalVar.h"
#include "UGlobalVar.h"
#include "UImagePP.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UPickList.h"
#include "UPub.h"
#include "USplash.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

namespace {

// A fixed picture for the image viewer: a gradient from dark blue to yellow, corner to corner.
QPixmap DemoPicture()
{
    QPixmap picture(320, 200);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 320, 200);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    p.fillRect(picture.rect(), gradient);
    return picture;
}

// The English texts of the runtime, as the build writes them for a program.
void UseRuntimeLanguage(const QTemporaryDir& dir)
{
    // The file lies in the temporary folder and is removed with it when main returns.
    const QString runtime = dir.filePath("runtime.lng");
    QFile file(runtime);
    if (file.open(QIODevice::WriteOnly))
        file.write(RuntimeLanguageFile(Language));
    file.close();
    Language.SetFileName(runtime);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallWidgetTranslation(Language);
    const QStringList args = app.arguments();
    // The arguments include the program's own name, so fewer than two means no NAME; usage errors
    // exit with 2.
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: dialogs_demo NAME [design]\n";
        return 2;
    }
    const QString name = args.at(1);
    // The first language for every dialog; only the global-variable editor keeps it, while the
    // others switch to the runtime file.
    Language.SetFileName(ProgramDataPath(QStringLiteral("Langs/English.lng")));
    QTemporaryDir dir;

    if (name == "frmEditGlobalVar") {
        const QString source = args.size() > 2 ? args.at(2) : ProgramDataPath("Samples/English/Sample.rivo");
        const QString copy = dir.filePath("design.rivo");
        // The dialog edits a copy, so the source design stays as it was.
        if (!QFile::copy(source, copy)) {
            QTextStream(stderr) << "cannot copy " << source << '\n';
            return 1;
        }
        // A copy keeps the source's permissions, so the owner is given read and write access
        // before the connection opens it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        zdb::TConnection design;
        InstallJetFileHandlers(design, {});
        design.SetDataSource(copy);
        design.Open();
        TfrmEditGlobalVar window(design);
        // The comma operator runs the dialog and returns 0 whatever it answers.
        return window.exec(), 0;
    }

    UseRuntimeLanguage(dir);
    std::unique_ptr<QDialog> window;
    TfrmSplash splash(TSplashPicture {});
    if (name == "frmAbout") {
        auto about = std::make_unique<zrt::TfrmAbout>(&splash);
        // Answers the about box's keys; any other key gives an empty string.
        about->Param = [](const QString& key) {
            if (key == "Title")
                return QStringLiteral("Contacts");
            if (key == "Version")
                return QStringLiteral("Version 1.0");
            return key == "Author" ? QStringLiteral("The author") : QString();
        };
        window = std::move(about);
    } else if (name == "frmPub") {
        window = std::make_unique<TfrmPub>();
    } else if (name == "frmGlobalVar") {
        auto var = std::make_unique<TfrmGlobalVar>();
        var->edtName->setText("TOTAL_AMOUNT");
        var->edtValue->setText("125");
        window = std::move(var);
    } else if (name == "frmImagePP") {
        auto viewer = std::make_unique<TfrmImagePP>();
        viewer->Image->SetPicture(DemoPicture());
        window = std::move(viewer);
    } else if (name == "frmPickList") {
        auto list = std::make_unique<TfrmPickList>();
        list->Add("First entry", "1");
        list->Add("Second entry", "2");
        list->Add("Third entry", "3");
        // The pick list is run through Choose instead of exec, and its answer goes to standard
        // output.
        QTextStream(stdout) << list->Choose("Choose an entry") << '\n';
        return 0;
    } else {
        QTextStream(stderr) << "unknown window " << name << '\n';
        return 2;
    }
    // Reached only for the dialogs built above; the dialog's result is ignored and 0 returned.
    window->exec();
    return 0;
}
