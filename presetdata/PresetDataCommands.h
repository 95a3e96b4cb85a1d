#pragma once
// The bill view's commands that open the preset data windows: "普通数据表"
// (the preset data manager), "基础数据..." (the base data) and the journal
// summary list, which no menu carries. None of them needs a right; the base
// data and the summary list are enabled, like the journal's commands, only
// from the first bookkeeping level. The application registers them at start-up.

#include "view/IMainFrameBars.h"

class QWidget;

class CPresetDataCommands : public ICommandTarget {
public:
    static constexpr int ID_PRESET_DATA = 32831;
    static constexpr int ID_BASE_DATA = 33165;
    static constexpr int ID_SUMMARY_LIST = 33167;

    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;
};

// The windows, modal over parent; for the commands and for tests. When the
// preset data manager closes, the open bill's drop-downs list their
// customer data anew.
void OpenPresetDataManager(QWidget* parent);
void OpenBaseData(QWidget* parent);
void OpenSummaryList(QWidget* parent);

void RegisterPresetDataCommands();
void UnregisterPresetDataCommands();
