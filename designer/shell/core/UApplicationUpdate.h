#pragma once

class TdmApplication;

namespace zdb {
class TConnection;
}

// Brings an open design to the current schema level, step by step, keeping the level
// reached in the parameter DBVERSION (group Common).
class TdmApplicationUpdate {
public:
    static constexpr char CurrentLevel[] = "A6";

    TdmApplicationUpdate(zdb::TConnection& connection, TdmApplication& application);

    // The steps run in one transaction, each with its level write. A statement whose work is
    // already there is skipped; any other failure rolls every step back and raises, so the
    // design stays as it was. A level outside the ladder runs nothing.
    void UpgradeSchema();

private:
    zdb::TConnection& fConnection;
    TdmApplication& fApplication;
};
