/*
 * Creates a statistics query on a form. CheckLengths runs before any write, then the shared insert
 * adds the T_QSTAT row with FK_FORM and returns its key.
 */
#include "UQStatCreation.h"

#include "DesignObjects.h"
#include "ULang.h"
#include "UObjectCreate.h"

int CreateQStat(zdb::TConnection& design, const QString& caption, const QString& category, int formId)
{
    TObjectCreation::CheckLengths(caption, category, Language.SectionText("frmQStatCreate", "msgCaptionLengthError"),
        Language.SectionText("frmQStatCreate", "msgCategoryLengthError"));
    return TObjectCreation(design, otQStat)
        .Insert(caption, category, { { "FK_FORM", formId } },
            Language.SectionText("frmQStatCreate", "msgQStatAlreadyExist").arg(caption));
}
