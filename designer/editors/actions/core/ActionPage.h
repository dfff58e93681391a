#pragma once

#include "UFieldTypes.h"
#include "UPageProducer.h"

#include <QList>
#include <QString>

namespace zdb {
class TConnection;
}

// A design control whose name the blocks offer.
struct TActionControl {
    QString Name; // as the control is named, with its leading "_"
    TDesignFieldType Type = TDesignFieldType::None;
};

// The option lists of the page, each the inside of a JavaScript array literal.
struct TActionLists {
    QString Objects, ObjEvents, ObjVals, Images;
    QString Forms, Views, Reports, QStats, GlobalVars;
    QString Tables, TablesFields; // one group per table in the order of Tables
};

// The text escaped for a JavaScript string in double quotes: backslash, double quote, line
// breaks, U+2028, U+2029 and "<".
QString JsStringText(const QString& text);

// The data of the action page and what the page hands back: the option lists of the design,
// the workspace, the tags of the two templates, and the cutting of the answer.
class TActionPage {
public:
    static TActionLists BuildLists(zdb::TConnection& design, const QList<TActionControl>& controls);

    // The two elements' markup into the workspace and the script; false, and both left as they
    // were, unless both elements are there.
    static bool ReadProject(const QString& markup, QString& xml, QString& js);
    // "%hh" as the byte hh (1 to 255; any other "%" with its two characters is dropped), the
    // bytes read as UTF-8.
    static QString DecodeEscapes(const QString& text);

    // The replacement of a template tag.
    QString Tag(const QString& tag, const TTagParams& params) const;
    // Produces the two templates of `folder` into new files there; the page's path.
    QString Produce(const QString& folder);

    TActionLists Lists;
    QString Xml;              // the workspace as stored
    QString LanguageFileName; // the designer's language file
    QString JsFileName;       // of the last produced script, without folder
};

// The package's page into `folder` ("HTML", "libs", "langs"; "media" into its "media"
// folder) unless the folder is there already. A fresh folder is filled and renamed when
// complete, so a failed extraction leaves nothing and is done again next time.
void ExtractActionPackage(const QString& package, const QString& folder);
