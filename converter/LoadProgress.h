#pragma once

#include <QElapsedTimer>
#include <functional>

// The share of the dumps' bytes read, for a load that lasts: nothing in the first second,
// then the percent when it has changed, at most four times a second, and 100 at the end of a
// load that showed any. By default on standard error, one line each ("42%").
class TLoadProgress {
public:
    using TClock = std::function<qint64()>; // milliseconds since the load began
    using TShow = std::function<void(int percent)>;

    explicit TLoadProgress(qint64 totalBytes, TClock clock = {}, TShow show = {});
    void Add(qint64 bytes);
    void Finish();

private:
    void Show(int percent);

    qint64 fTotal;
    qint64 fDone = 0;
    QElapsedTimer fTimer;
    TClock fClock;
    TShow fShow;
    qint64 fShownAt = -1;
    int fShown = -1;
};
