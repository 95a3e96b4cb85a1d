#pragma once
// "设计票据": the open bill's template is designed in a second copy of the
// program while this copy keeps what the user typed. The second copy is
// started with the caller field of a private channel on its command line and
// collects the user, rights, account set and file from this copy over that
// channel; each of its saves makes this copy read the bill again ("票据更新"),
// and a save that added templates also rebuilds the template tree.

#include "app/CallerChannel.h"
#include "view/IMainFrameBars.h"

#include <QStringList>

#include <functional>

class CSecondCopyDesign : public ICommandTarget {
public:
    // Starts the program with its arguments in a folder; true when it started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;
    // reloadTree rebuilds the main window's template tree.
    explicit CSecondCopyDesign(std::function<void()> reloadTree, Starter starter = {});

    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // The command-line argument of the second copy: the user, the rights mask
    // as a signed decimal, the account set, the channel field and the file.
    // Commas in the texts become "，" so the fields keep their places (the
    // second copy takes every value from the channel, not from these texts).
    static QString LoadArgument(const QString& user, int rights, const QString& accountSet, const QString& channel,
                                const QString& file);

    // Tests start the second copy their own way.
    static void SetStarterForTests(Starter starter);

private:
    void DesignBill();
    void OnSaved(bool newTemplate);

    std::function<void()> m_reloadTree;
    Starter m_starter;
    CCallerChannelServer m_channel;
    bool m_bListening = false;
};

void RegisterSecondCopyDesign(std::function<void()> reloadTree);
void UnregisterSecondCopyDesign();
