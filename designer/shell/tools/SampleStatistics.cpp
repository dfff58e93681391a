/*
 * Adds two statistics queries to a sample design and writes its data file with contacts and
 * products that exercise them. WriteSampleStatistics first updates the design, creating each query
 * and granting it to every existing profile. It then rebuilds the data file from that design and
 * inserts the rows. The rows mix case and accent variants of the same town, group or label and
 * leave some values null, so grouping and sorting meet those cases.
 */
#include "SampleStatistics.h"

#include "Connection.h"
#include "QStatStore.h"
#include "SampleData.h"
#include "UQStatCreation.h"
#include "UQStatSort.h"

#include <QDate>
#include <stdexcept>

namespace {

// The names the sample forms have in one language.
struct TSampleNames {
    // Table, field and value names of the sample forms in one language, plus the captions of the
    // two queries and their category.
    const char* Language;
    const char *Contacts, *Name, *Town, *Group, *Birthday;
    const char *Products, *Reference, *Label, *Quantity;
    const char* GroupValues[3];
    const char *Category, *ByTown, *ByStock;
};

// The contacts table keeps the same name in both languages; the other names differ.
const TSampleNames kNames[] = {
    { "English", "CONTACTS", "NAME", "TOWN", "GROUP_NAME", "BIRTHDAY", "PRODUCTS", "REFERENCE", "LABEL", "QUANTITY",
        { "Family", "Friends", "Work" }, "Statistics", "Contacts by town", "Products in stock" },
    { "Français", "CONTACTS", "NOM", "VILLE", "GROUPE", "ANNIVERSAIRE", "PRODUITS", "REFERENCE", "LIBELLE",
        "QUANTITE", { "Famille", "Amis", "Travail" }, "Statistiques", "Contacts par ville", "Produits en stock" },
};

const TSampleNames& NamesOf(const char* language)
{
    for (const TSampleNames& names : kNames)
        if (qstrcmp(names.Language, language) == 0)
            return names;
    // An unknown language throws before either file is touched.
    throw std::runtime_error(std::string("no sample statistics for ") + language);
}

QString U(const char* text) { return QString::fromUtf8(text); }

// A statistics query on a form's fields, each with its SORT_MODE, as the editor saves it.
void AddQStat(zdb::TConnection& design, const QString& caption, const QString& category, const QString& table,
    const QList<QPair<QString, TStatSortMode>>& fields)
{
    // The form is found by table name; its key also scopes the field lookups below.
    const int form = design.Scalar("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME=:T", { { "T", table } }).toInt();
    const int id = CreateQStat(design, caption, category, form);
    TQStatStore store(design);
    QList<TQStatField> grouping;
    for (const auto& [name, mode] : fields) {
        const QVariant field = design.Scalar("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE FK_FORM=:F AND FIELD_NAME=:N",
            { { "F", form }, { "N", name } });
        // A field name missing from the form throws, with the design transaction still
        // uncommitted.
        if (field.isNull())
            throw std::runtime_error("no sample field " + name.toStdString());
        // Only the field key and sort mode are filled in; the text stays empty and the type is
        // None.
        grouping.append({ field.toInt(), QString(), TDesignFieldType::None, int(mode) });
    }
    // The store saves the query's form, category and grouping fields under the key CreateQStat
    // returned.
    store.Save(id, { form, category, {} }, grouping);
    // every profile of the sample sees it
    design.Execute("INSERT INTO T_SECURITY_QSTAT (FK_PROFIL, FK_QSTAT) SELECT PK_PROFIL, :Q FROM T_SECURITY_PROFIL",
        { { "Q", id } });
}

} // namespace

void WriteSampleStatistics(const QString& design, const QString& data, const char* language)
{
    const TSampleNames& n = NamesOf(language);
    // The design is updated first, so the queries and grants exist before WriteSampleData rebuilds
    // the data file from the design.
    UpdateSampleDesign(design, [&](zdb::TConnection& c) {
        AddQStat(c, U(n.ByTown), U(n.Category), n.Contacts,
            { { n.Town, TStatSortMode::CountDesc }, { n.Group, TStatSortMode::ValueAsc } });
        AddQStat(c, U(n.ByStock), U(n.Category), n.Products,
            { { n.Quantity, TStatSortMode::CountAsc }, { n.Label, TStatSortMode::ValueDesc } });
    });
    // The design connection is not used; only the data connection receives rows.
    WriteSampleData(design, data, [&](zdb::TConnection&, zdb::TConnection& d) {
        const QString family = U(n.GroupValues[0]), friends = U(n.GroupValues[1]), work = U(n.GroupValues[2]);
        // 18 contacts; some towns are nullptr and one group is an empty QString, and both become
        // nulls.
        const struct {
            const char *Name, *Town;
            QString Group;
        } contacts[] = { { "Martin", "Paris", family }, { "Bernard", "Paris", work }, { "Dubois", "PARIS", friends },
            { "Thomas", "Lyon", work }, { "Robert", "Genève", family }, { "Richard", "Geneve", work },
            { "Petit", "Paris", work }, { "Durand", "Lyon", friends }, { "Leroy", "Montréal", QString() },
            { "Moreau", "Genève", work }, { "Simon", nullptr, family }, { "Laurent", "PARIS", work },
            { "Lefèbvre", "Montréal", friends }, { "Michel", "Lyon", work.toUpper() }, { "García", "Genève", friends },
            { "Zoé Roux", nullptr, work }, { "Émile Blanc", "Zürich", family }, { "Chloé Noël", "Lyon", work } };
        QList<QVariantList> rows;
        // Birthdays step 911 days each: the first contact's is 911 days after the start date, the
        // second's 1822.
        int day = 0;
        for (const auto& c : contacts)
            rows.append({ U(c.Name), c.Town ? QVariant(U(c.Town)) : QVariant(),
                c.Group.isEmpty() ? QVariant() : QVariant(c.Group), QDate(1970, 1, 1).addDays(day += 911) });
        InsertRows(d, n.Contacts, { n.Name, n.Town, n.Group, n.Birthday }, rows);

        // A quantity of -1 is stored as null; the labels include case variants of the same word.
        const struct {
            const char *Reference, *Label;
            int Quantity; // -1: none given
        } products[] = { { "C-01", "Café", 12 }, { "C-02", "Café moulu", 5 }, { "T-01", "Thé vert", 12 },
            { "T-02", "THÉ VERT", 0 }, { "S-01", "Sucre", 5 }, { "B-01", "Biscuits", 12 }, { "B-02", "Brioche", -1 },
            { "E-01", "Éclairs", 3 }, { "C-03", "Chocolat", 5 }, { "C-04", "chocolat", 12 } };
        // The contact list is cleared so the same list can carry the product rows.
        rows.clear();
        for (const auto& p : products)
            rows.append({ U(p.Reference), U(p.Label), p.Quantity < 0 ? QVariant() : QVariant(p.Quantity) });
        InsertRows(d, n.Products, { n.Reference, n.Label, n.Quantity }, rows);
    });
}
