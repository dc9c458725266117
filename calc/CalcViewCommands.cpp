#include "CalcViewCommands.h"

#include "Messages.h"

#include "CFaiCrossPointsDlg.h"
#include "CalcDialogs.h"
#include "CalcResList.h"
#include "CalcSelectExpansionDlg.h"
#include "Case.h"
#include "ConditionList.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "SliceList.h"
#include "Taisakukou.h"
#include "resource.h"

#include <vector>

namespace {

CMainFrame* FrameOf(const CDVKwinView* view) {
    return view->MainFrame();
}

bool IsSimpleMode(const CDVKwinView* view) {
    const CMainFrame* frame = FrameOf(view);
    return frame && frame->IsSimpleMode();
}

// The document's countermeasure works are in use (a planning dialog of the case is open).
bool IsTaisakuInUse(const CDVKwinView* view) {
    const CDVKwinDoc* doc = view->GetDocument();
    return !doc || doc->IsUseTaisaku();
}

// The message of the slice check of a case that stops the command; code 1 never stops it.
QString SliceCheckText(int code, const QString& name) {
    switch (code) {
    case 2:
        return QStringLiteral("ｹｰｽ ”%1” にはｱｸﾃｨﾌﾞな地形が設定されていません。").arg(name);
    case 3:
        return QStringLiteral("ｹｰｽ ”%1” は地層の認識がされていません。").arg(name);
    case 4:
        return QStringLiteral("ｹｰｽ ”%1” には地層属性が未定義の地層が存在します。").arg(name);
    case 5:
        return QStringLiteral("ｹｰｽ ”%1” には 湿潤重量、飽和重量 が未設定の地層が存在します。").arg(name);
    case 6:
        return QStringLiteral(
                   "ｹｰｽ ”%1” はすべり面強度に地層値が指定されていますが、\nすべり面強度 C、φが未設定の地"
                   "層が存在します。\nC、φ値が不明な場合でも仮の値を設定してください。")
            .arg(name);
    case 7:
        return QStringLiteral("ｹｰｽ ”%1” はすべり面強度に指定値が指定されていますが、\n指定値が未設定です。")
            .arg(name);
    case 8:
        return QStringLiteral("ｹｰｽ ”%1” はｽﾗｲｽを作成することが出来ません。").arg(name);
    case 9:
        return QStringLiteral("ｹｰｽ ”%1” は荷重を考慮していますが、\n未設定の項目が存在します。").arg(name);
    default:
        return QStringLiteral("指定すべり計算を開始できません。");
    }
}

// The calculation cases of all open documents in tab order; after a Yes to the new-case question
// the new-case command may add one. False when the command ends here.
bool CollectCases(CMainFrame* frame, std::vector<CCase*>& cases) {
    frame->GetCaseList(&cases, 0);
    if (!cases.empty())
        return true;
    if (AfxMessageBox(QStringLiteral("計算可能なケースがありません。\nいま [ｹｰｽの新規作成]を行いますか？"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The new-case command made a case when the number of documents grew.
    std::vector<CDVKwinDoc*> docs;
    const int before = frame->GetDocList(&docs, 1);
    frame->OnCmdMsg(ID_FILE_NEW, nullptr);
    if (frame->GetDocList(&docs, 1) <= before)
        return false;
    cases.clear();
    frame->GetCaseList(&cases, 0);
    return true;
}

// The residential-land method (method 23) on the view's case: refused for a repeated-arc case; a case
// whose slip-surface strength refers to back-calculated values gets the notice instead.
void OnCalcTakuchi(CDVKwinView* view) {
    CCase* c = view->GetCase();
    CTaisakukou* works = view->GetTaisakukou();
    if (!c || !works)
        return;
    works->m_pCurrentCase = c;
    if (c->IsRepeatCaseSetting()) {
        AfxMessageBox(QStringLiteral("繰り返し円弧計算には対応しておりません。"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CSite& site = view->Site();
    if (c->IsIncludeRev(site.pConditionList)) {
        CErrMsgTakuchiDlg dlg(view);
        dlg.exec();
        return;
    }
    if (!works->State().Start(23))
        return;
    works->ShowDlg(view, site.pConditionList, &site.aCalcRes, nullptr, nullptr, nullptr, &view->GetViewInf());
    view->Redraw();
}

} // namespace

void OnCalcSpecifiedSlip(CDVKwinView* view) {
    CMainFrame* frame = FrameOf(view);
    if (!frame)
        return;
    std::vector<CCase*> all;
    if (!CollectCases(frame, all))
        return;
    CSite& site = view->Site();
    CCaseArray cases;
    for (CCase* c : all) {
        const int code = CSliceList::CheckFsCalculatable(site.pConditionList, c);
        if (code == 1)
            continue;
        if (code != 0) {
            DvkMessageBox(SliceCheckText(code, c->GetCaseName()), QString(), MB_OK | MB_ICONWARNING);
            return;
        }
        cases.Add(c);
    }
    if (cases.GetSize() == 0) {
        AfxMessageBox(QStringLiteral("[指定すべり計算]ｺﾏﾝﾄﾞで計算可能なｹｰｽがありません。"), MB_OK);
        return;
    }
    const bool simple = frame->IsSimpleMode();
    int step = 0;
    bool changed = false;
    while (step != -1) {
        changed = changed || step == 1;
        if (step == 0) {
            CCalcSelectExpansionDlg dlg(view);
            dlg.SetData(&cases, site.pConditionList);
            dlg.SetSimpleMode(simple);
            step = dlg.DoModalStep();
            changed = changed || dlg.HasChangedCases();
        } else if (step == 1 && simple) {
            step = CalcDialogs().simpleStep ? CalcDialogs().simpleStep(&cases, site) : -1;
        } else if (step == 1) {
            site.pConditionList->DisposeCFlist();
            step = CalcDialogs().reverseStep ? CalcDialogs().reverseStep(&cases, site) : -1;
        } else {
            step = -1;
        }
        view->Redraw();
    }
    // A calculation, or a method closed into the cases, changed the site: it is modified, so closing
    // asks to save it.
    if (changed)
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}

void InstallSectionCalcCommands(CDVKwinView* view) {
    view->SetCommandHandler(ID_CALC_SPECIFIED_SLIP, [view] { OnCalcSpecifiedSlip(view); });
    view->SetUpdateHandler(ID_CALC_SPECIFIED_SLIP, [view](CCmdUI* ui) { ui->Enable(!IsTaisakuInUse(view)); });

    // The searches over repeated arcs (handlers from repeat/): a repeated-arc case outside the
    // simplified mode (the crack search besides while its modeless dialog is open).
    auto repeatedArc = [view](CCmdUI* ui) {
        const CDVKwinDoc* doc = view->GetDocument();
        ui->Enable(doc && !doc->IsInputScreen() && doc->IsRepeatCaseSetting() && !IsSimpleMode(view) &&
                   !IsTaisakuInUse(view));
    };
    for (UINT id : {ID_CALC_REPEAT_ARC, ID_CALC_REPEAT_CFAI, ID_CALC_REPEAT_TANSUI, ID_CALC_WEAKSOIL})
        view->SetUpdateHandler(id, repeatedArc);
    view->SetUpdateHandler(ID_CALC_NEWMARK, [view](CCmdUI* ui) {
        const CDVKwinDoc* doc = view->GetDocument();
        ui->Enable(doc && !doc->IsInputScreen() && !IsSimpleMode(view) && !IsTaisakuInUse(view));
    });
    view->SetUpdateHandler(ID_CALC_TAKUCHI, [view](CCmdUI* ui) {
        const CMainFrame* frame = FrameOf(view);
        ui->Enable(frame && frame->HasStratumPolygons() && !IsSimpleMode(view) && !IsTaisakuInUse(view));
    });
    view->SetCommandHandler(ID_CALC_TAKUCHI, [view] { OnCalcTakuchi(view); });
}
