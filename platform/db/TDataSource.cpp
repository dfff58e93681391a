/*
 * Keeps data sets, data sources and links pointing at each other: a link belongs to at most one
 * source and a source to at most one data set, and each side unregisters itself from the other
 * when it is changed or destroyed. Notify sends an event first to the links, then to the source's
 * own callbacks. Guard runs an operation and turns any exception it throws into a call to
 * HandleError.
 */
#include "TDataSource.h"

#include "Errors.h"
#include "TDataSet.h"

#include <QtGlobal>
#include <algorithm>

namespace zdb {

TDataLink::~TDataLink()
{
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == fSource)
        return;
    if (fSource)
        fSource->RemoveLink(this);
    fSource = source;
    if (fSource)
        fSource->AddLink(this);
    // Runs after every real change of source, including unlinking, so the link can re-read
    // Active().
    ActiveChanged();
}

TDataSet* TDataLink::DataSet() const
{
    return fSource ? fSource->DataSet() : nullptr;
}

bool TDataLink::Active() const
{
    const TDataSet* dataSet = DataSet();
    return dataSet && dataSet->Active();
}

TDataSource::TDataSource(TDataSet* dataSet)
{
    SetDataSet(dataSet);
}

// Each link's fSource is cleared directly, because SetDataSource would call RemoveLink and erase
// from fLinks while this loop is walking it.
TDataSource::~TDataSource()
{
    if (fDataSet)
        fDataSet->RemoveSource(this);
    for (TDataLink* link : fLinks)
        link->fSource = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == fDataSet)
        return;
    if (fDataSet)
        fDataSet->RemoveSource(this);
    fDataSet = dataSet;
    if (fDataSet)
        fDataSet->AddSource(this);
    // The constructor's call with a null data set returns early above, so a new empty source sends
    // no event.
    Notify(TEvent::ActiveChanged, nullptr, false);
}

bool TDataSource::Guard(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        HandleError(e);
    }
    return false;
}

void TDataSource::HandleError(const std::exception& error)
{
    // EAbort is dropped silently: neither OnError nor the warning ever sees it.
    if (dynamic_cast<const EAbort*>(&error))
        return;
    if (OnError)
        OnError(error);
    else
        qWarning("%s", qPrintable(ExceptionMessage(error)));
}

void TDataSource::AddLink(TDataLink* link)
{
    fLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link)
{
    fLinks.erase(std::remove(fLinks.begin(), fLinks.end(), link), fLinks.end());
}

void TDataSource::Notify(TEvent event, const TField* field, bool controlsDisabled)
{
    const std::vector<TDataLink*> links = fLinks; // a handler may add or remove links
    for (TDataLink* link : links) {
        // Skips any link that an earlier handler in this same round has removed.
        if (std::find(fLinks.begin(), fLinks.end(), link) == fLinks.end())
            continue;
        // While controls are disabled, links whose IsControl is true (the default) hear only
        // UpdateRecord; other links hear every event.
        if (controlsDisabled && link->IsControl() && event != TEvent::UpdateRecord)
            continue;
        switch (event) {
        case TEvent::ActiveChanged:
            link->ActiveChanged();
            break;
        case TEvent::DataSetChanged:
            link->DataSetChanged();
            break;
        case TEvent::CurrentChanged:
            link->CurrentChanged();
            break;
        case TEvent::RecordChanged:
            link->RecordChanged(field);
            break;
        case TEvent::StateChanged:
            link->StateChanged();
            break;
        case TEvent::UpdateRecord:
            link->UpdateRecord();
            break;
        }
    }
    // The source's own callbacks are skipped entirely while controls are disabled.
    if (controlsDisabled)
        return;
    switch (event) {
    case TEvent::ActiveChanged:
    case TEvent::StateChanged:
        if (OnStateChange)
            OnStateChange(*this);
        // A change of active state also raises OnDataChange with a null field, meaning any value
        // may differ.
        if (event == TEvent::ActiveChanged && OnDataChange)
            OnDataChange(*this, nullptr);
        break;
    case TEvent::DataSetChanged:
    case TEvent::CurrentChanged:
    case TEvent::RecordChanged:
        if (OnDataChange)
            OnDataChange(*this, field);
        break;
    case TEvent::UpdateRecord:
        break;
    }
}

} // namespace zdb
