#include "WordOutput.h"

#include "MessageBox.h"
#include "WordOutputServer.h"

bool RunWordOutput(CWordOutputServer& server, const QString& path, bool siUnit,
                   const std::function<void(CWordOutputServer&)>& writer) {
    server.SetField(QStringLiteral("ＫＮ"), siUnit ? QStringLiteral("kN") : QStringLiteral("tf"));
    if (writer)
        writer(server);
    const bool saved = server.SaveAs(path) != 0;
    if (!saved)
        qWarning("Word output not saved: %s", qUtf8Printable(server.ErrorString()));
    server.Close();
    DvkMessageBox(saved ? kWordOutputDone : kWordOutputFailed, kWordOutputCaption, MB_OK | MB_ICONINFORMATION);
    return saved;
}
