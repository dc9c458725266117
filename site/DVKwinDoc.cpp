/*
 * Ties one case and its companion objects to a window, and answers the state questions asked about
 * it. Most state getters have two sources: a document that owns its objects asks them, and one
 * without reads its own member copies. Ownership, not the mere presence of pointers, makes the
 * choice, so borrowed objects set through SetObjects do not change these answers.
 */
#include "DVKwinDoc.h"

#include "ArcCase.h"
#include "Case.h"
#include "ConditionList.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "Taisakukou.h"
#include "Tansui.h"

bool g_bConfirmCaseDelete = true;

CDVKwinDoc::CDVKwinDoc() = default;

CDVKwinDoc::CDVKwinDoc(CSiteCase objects) : m_objects(std::move(objects)) {
    // Plain pointers are taken from m_objects, which keeps ownership; they stay valid as long as
    // the document lives.
    m_pCase = m_objects.pCase.get();
    m_pArcCase = m_objects.pArcCase.get();
    m_pTansuiArc = m_objects.pTansuiArc.get();
    m_pTaisakukou = m_objects.pTaisakukou.get();
}

std::unique_ptr<CDVKwinDoc> CDVKwinDoc::Create(CConditionList* pList, CRepeatList* pRepeat) {
    return std::make_unique<CDVKwinDoc>(CSiteCase::Create(pList, pRepeat));
}

CDVKwinDoc::~CDVKwinDoc() {
    if (!OwnsObjects())
        return;
    // The body runs before m_objects is destroyed, so the case can still give its list and its
    // name, by which the records are removed.
    if (CConditionList* list = m_pCase->GetConditionList())
        list->DeleteCase(m_pCase->GetCaseName());
}

void CDVKwinDoc::SetObjects(CCase* pCase, CArcCase* pArcCase, CTansuiArc* pTansuiArc,
                            CTaisakukou* pTaisakukou) {
    m_pCase = pCase;
    m_pArcCase = pArcCase;
    m_pTansuiArc = pTansuiArc;
    m_pTaisakukou = pTaisakukou;
}

QString CDVKwinDoc::GetCaseName() const {
    return OwnsObjects() ? m_pCase->GetCaseName() : m_strCaseName;
}

void CDVKwinDoc::SetCaseName(const QString& name) {
    m_strCaseName = name;
    if (OwnsObjects())
        m_pCase->SetCaseName(name);
}

void CDVKwinDoc::SetCaseTitle(const QString& name) {
    // The mark is worked out once, from the flags at this moment; a later change of either flag
    // needs another call to update the title.
    m_strTitle = (!IsInputScreen() && IsRepeatCaseSetting()) ? QStringLiteral("*") + name : name;
}

void CDVKwinDoc::SetInputScreen(int bInput) {
    m_bInputScreen = bInput != 0;
    if (!OwnsObjects())
        return;
    m_pCase->SetInputScreen(bInput ? 1 : 0);
    // Relies on the shape kinds being consecutive numbers from topography to boring. Clearing the
    // flag does not make the shapes active again.
    if (bInput)
        for (int kind = SHAPE_TOPOGRAPH; kind <= SHAPE_BORING; ++kind)
            m_pCase->SetInActiveAll(kind);
}

bool CDVKwinDoc::IsInputScreen() const {
    return OwnsObjects() ? m_pCase->GetInputScreen() != 0 : m_bInputScreen;
}

bool CDVKwinDoc::IsRepeatCaseSetting() const {
    return OwnsObjects() ? m_pCase->IsRepeatCaseSetting() != 0 : m_bRepeatCase;
}

bool CDVKwinDoc::IsUseTaisaku() const {
    return OwnsObjects() ? m_pTaisakukou->IsUseTaisaku() != 0 : m_bUseTaisaku;
}

int CDVKwinDoc::GetTaisakuEditState() const {
    return OwnsObjects() ? m_pTaisakukou->State().m_nEditing : m_nTaisakuEdit;
}

bool CDVKwinDoc::QueryCloseDocument() const {
    // When the program itself closes windows, every refusal and question below is skipped, even
    // for the input screen.
    if (!g_bConfirmCaseDelete)
        return true;
    if (IsInputScreen()) {
        AfxMessageBox(QStringLiteral("入力画面は削除できません。"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!CanEditCase()) {
        AfxMessageBox(QStringLiteral("現在この動作はできません。"), MB_OK);
        return false;
    }
    const QString question = QStringLiteral("[ %1 ]を削除してもよいですか？").arg(GetCaseName());
    return AfxMessageBox(question, MB_OKCANCEL) == IDOK;
}

bool CDVKwinDoc::HasStratumPolygons() const {
    // A set flag wins without looking at the case; clearing it leaves the answer to the shapes.
    if (m_bStratumPolygons)
        return true;
    const auto* topo =
        m_pCase ? dynamic_cast<const CSpTopograph*>(m_pCase->GetActiveShape(SHAPE_TOPOGRAPH)) : nullptr;
    return topo && topo->GetPolyArray() && topo->GetPolyArray()->GetSize() > 0;
}
