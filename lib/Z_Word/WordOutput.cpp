/*
 * Runs one Word report on the server and tells the user how it ended. The unit field is set before
 * the writer runs because a block takes its field texts at the moment it is inserted; a later
 * value would not reach it.
 */
#include "WordOutput.h"

#include "MessageBox.h"
#include "WordOutputServer.h"

bool RunWordOutput(CWordOutputServer& server, const QString& path, bool siUnit,
                   const std::function<void(CWordOutputServer&)>& writer, const QStringList* missing) {
    server.SetField(QStringLiteral("ＫＮ"), siUnit ? QStringLiteral("kN") : QStringLiteral("tf"));
    if (writer)
        writer(server);
    const bool saved = server.SaveAs(path) != 0;
    if (!saved)
        qWarning("Word output not saved: %s", qUtf8Printable(server.ErrorString()));
    server.Close();
    const bool complete = !missing || missing->isEmpty();
    QString text = saved && complete ? kWordOutputDone : kWordOutputFailed;
    if (!complete)
        text += QLatin1Char('\n') + kWordOutputMissing + missing->join(QStringLiteral("、"));
    DvkMessageBox(text, kWordOutputCaption, MB_OK | (complete ? MB_ICONINFORMATION : MB_ICONWARNING));
    return saved && complete;
}
