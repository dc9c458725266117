#include "Taisakukou.h"

#include "PlanArchive.h"
#include "AnchorOption.h"
#include "PlanSauseBlock.h"

#include "Case.h"
#include "ConditionList.h"
#include "ViewInf.h"

#include <QtCore/QBuffer>
#include <QtGui/QPainter>

#include <algorithm>
#include <map>
#include <utility>

using namespace PlanArchive;

namespace {
// 1: name, ponding, residential land, Newmark; 2: the countermeasure and construction-stage blocks;
// 3: the seepage analysis and the anchor plans of methods 12 and 13; 4: the seepage run's water
// lines, mesh and step results; 5: the anchor option's check; 6: the Newmark run and the centre
// inputs of the residential-land method.
constexpr int kLayout = 6;

// The bytes write stores; storing changes none of the objects it writes.
template <typename Write> QByteArray StoredBy(Write&& write) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchive ar(&buf, CArchive::store);
    write(ar);
    return buf.data();
}

QByteArray Stored(const CSauseDriver& d) {
    return StoredBy([&](CArchive& ar) { const_cast<CSauseDriver&>(d).Serialize(ar); });
}

// The stage plans whose case before the works is a link to another case of the site.
std::array<CProjectLineBase*, 3> StageBases(SPlanBlocks& b) {
    return {b.m_projectLine[0].GetBase(), b.m_projectLine[1].GetBase(), b.m_cutAnc.m_line.GetBase()};
}

QByteArray Stored(const CAncOptionDriver* d) {
    return d ? StoredBy([&](CArchive& ar) { const_cast<CAncOptionDriver*>(d)->SerialBody(ar); })
             : QByteArray();
}
} // namespace

CTaisakukou::CTaisakukou() = default;
CTaisakukou::~CTaisakukou() {
    // an open modeless dialog must not outlive the data it edits
    if (m_closeDialog)
        std::exchange(m_closeDialog, nullptr)();
}

void CTaisakukou::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SerialBody(ar);
        return;
    }
    // Read into a scratch object: a damaged block leaves this object as it was.
    CTaisakukou scratch;
    scratch.SerialBody(ar);
    CopyData(scratch, true);
}

void CTaisakukou::SerialBody(CArchive& ar) {
    const int layout = Layout(ar, kLayout);
    String(ar, m_strCaseName);
    Optional(ar, m_pTansuiData);
    m_takuchi.SerialBody(ar);
    m_newmark.SerialBody(ar);
    if (layout < 2)
        return; // an object written before the blocks existed keeps them empty
    m_blocks.m_haido.SerialBody(ar);
    m_blocks.m_morido.SerialBody(ar);
    m_blocks.m_kiriMori.SerialBody(ar);
    m_blocks.m_groundWater.SerialBody(ar);
    m_blocks.m_haneage.SerialBody(ar);
    m_blocks.m_teikou.SerialBody(ar);
    m_blocks.m_kuihani.SerialBody(ar);
    for (CPerDateGroundWaterData& d : m_blocks.m_perDate)
        d.SerialBody(ar);
    for (CProjectLineData& d : m_blocks.m_projectLine)
        d.SerialBody(ar);
    m_blocks.m_cutAnc.SerialBody(ar);
    if (layout < 3)
        return; // an object written before these keeps them empty
    m_sause.Serialize(ar);
    m_blocks.m_anchorWorks.SerialBody(ar);
    m_blocks.m_cutAnc.m_anchor.SerialBody(ar);
    if (layout < 4)
        return; // an object written before the run was saved has no water lines and step results
    SerialSauseRunBlock(ar);
    if (layout < 5)
        return; // an object written before the anchor option was kept has none
    Optional(ar, m_pAncOption);
    if (layout < 6)
        return; // an object written before these has no Newmark run and no centre inputs
    m_newmark.SerialRun(ar);
    m_takuchi.SerialCentres(ar);
}

void CTaisakukou::SerialSauseRunBlock(CArchive& ar) {
    std::vector<std::unique_ptr<CPlanArcResult>> results;
    if (ar.IsStoring() && m_pSauseBlock)
        results.swap(m_pSauseBlock->m_aResult);
    try {
        SerialSauseRun(ar, m_aSauseLines, m_aSauseMesh, results);
    } catch (...) {
        if (ar.IsStoring() && m_pSauseBlock)
            results.swap(m_pSauseBlock->m_aResult);
        throw;
    }
    if (ar.IsStoring()) {
        if (m_pSauseBlock)
            results.swap(m_pSauseBlock->m_aResult);
        return;
    }
    m_pSauseBlock = std::make_unique<CSauseResultBlock>();
    m_pSauseBlock->m_aResult = std::move(results);
}

bool CTaisakukou::DropInconsistentSauseRun() {
    CSauseDriver& d = m_sause;
    const size_t steps = d.m_aTimeStep.size();
    const size_t arcs = m_pSauseBlock ? m_pSauseBlock->m_aResult.size() : 0;
    if (steps == 0 && d.m_aResult.empty() && m_aSauseLines.empty() && arcs == 0) {
        d.m_nCurrentStep = 0; // no run: nothing for the current step to point at
        return false;
    }
    // The lines and arc results are absent from files written before they were saved.
    if (d.m_aResult.size() == steps && d.m_nCurrentStep >= 0 &&
        static_cast<size_t>(d.m_nCurrentStep) < steps &&
        (m_aSauseLines.empty() || m_aSauseLines.size() == steps) && (arcs == 0 || arcs == steps))
        return false;
    d.m_aTimeStep.clear();
    d.m_aResult.clear();
    d.m_nCurrentStep = 0;
    m_aSauseLines.clear();
    if (m_pSauseBlock) {
        m_pSauseBlock->m_aResult.clear();
        m_pSauseBlock->m_nCurrent = -1;
    }
    return true;
}

void CTaisakukou::WriteSiteLevel(CArchive& ar, int nDocVersion, const CTaisakukou* pActive) {
    CTaisakukou empty;
    const CTaisakukou* src = (!HasCaseBlock(nDocVersion) && pActive) ? pActive : &empty;
    const_cast<CTaisakukou*>(src)->SerialBody(ar); // storing does not change the object
}

std::unique_ptr<CTaisakukou> CTaisakukou::ReadSiteLevel(CArchive& ar) {
    auto site = std::make_unique<CTaisakukou>();
    site->SerialBody(ar);
    return site;
}

void CTaisakukou::ApplySiteLevel(int nDocVersion, const CTaisakukou& site,
                                 const std::vector<CTaisakukou*>& cases) {
    if (HasCaseBlock(nDocVersion))
        return;
    for (CTaisakukou* t : cases)
        if (t)
            t->CopyAll(&site);
}

void CTaisakukou::CopyData(const CTaisakukou& from, bool bWithTansui) {
    if (&from == this)
        return;
    m_strCaseName = from.m_strCaseName;
    if (bWithTansui) {
        // The copy keeps this object's links: the source's case belongs to another document.
        CCase* pCase = m_pTansuiData ? m_pTansuiData->m_pCase : nullptr;
        CConditionList* pCond = m_pTansuiData ? m_pTansuiData->m_pConditionList : nullptr;
        m_pTansuiData = from.m_pTansuiData ? std::make_unique<CTansuiData>(*from.m_pTansuiData) : nullptr;
        if (m_pTansuiData) {
            m_pTansuiData->m_pCase = pCase;
            m_pTansuiData->m_pConditionList = pCond;
        }
    }
    CCase* pCase = m_takuchi.m_pCase;
    CConditionList* pCond = m_takuchi.m_pConditionList;
    m_takuchi = from.m_takuchi;
    m_takuchi.m_pCase = pCase;
    m_takuchi.m_pConditionList = pCond;
    m_newmark.CopyData(from.m_newmark);
    // the blocks keep this object's links, like the data above
    SPlanBlocks blocks = from.m_blocks;
    blocks.ForEachLinks([&](CPlanBlockLinks& to, size_t i) { to = m_blocks.Links(i); });
    // the case after the works is the container's own case (the block's); the source's belongs to
    // another document
    for (CProjectLineBase* base : StageBases(blocks))
        base->m_pCaseAfter = nullptr;
    m_blocks = std::move(blocks);
    CCase* pSauseCase = m_sause.m_pCase;
    CConditionList* pSauseCond = m_sause.m_pConditionList;
    CArcCase* pSauseArc = m_sause.m_pArcCase;
    m_sause = from.m_sause;
    m_sause.m_pCase = pSauseCase;
    m_sause.m_pConditionList = pSauseCond;
    m_sause.m_pArcCase = pSauseArc;
    m_aSauseLines = from.m_aSauseLines;
    m_aSauseMesh = from.m_aSauseMesh;
    // the step results without the block's case and links: the seepage dialog makes them again
    m_pSauseBlock = std::make_unique<CSauseResultBlock>();
    if (from.m_pSauseBlock)
        m_pSauseBlock->m_aResult = CopyArcResults(from.m_pSauseBlock->m_aResult);
    CopyAncOption(from.m_pAncOption.get());
}

void CTaisakukou::CopyAncOption(const CAncOptionDriver* from) {
    std::unique_ptr<CAncOptionDriver> copy;
    if (from) {
        // the driver's data go over as the site file carries them
        QByteArray bytes = Stored(from);
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        CArchive ar(&buf, CArchive::load);
        copy = std::make_unique<CAncOptionDriver>();
        copy->SerialBody(ar);
        if (m_pAncOption) { // with this object's links
            copy->m_pCase = m_pAncOption->m_pCase;
            copy->m_pRefCase = m_pAncOption->m_pRefCase;
            copy->m_pConditionList = m_pAncOption->m_pConditionList;
            copy->m_pArcCase = m_pAncOption->m_pArcCase;
        }
    }
    // the result blocks lent the driver being replaced
    for (auto& block : m_pAncBlock)
        if (block && block->m_pDriver == m_pAncOption.get())
            block.reset();
    m_pAncOption = std::move(copy);
}

void CTaisakukou::CopyAll(const CTaisakukou* from) {
    if (from)
        CopyData(*from, true);
}

void CTaisakukou::CopyAllFromAddCase(const CTaisakukou* from) {
    if (from)
        CopyData(*from, false);
}

bool CTaisakukou::IsSameData(const CTaisakukou& o) const {
    if (bool(m_pTansuiData) != bool(o.m_pTansuiData) ||
        (m_pTansuiData && !(*m_pTansuiData == *o.m_pTansuiData)))
        return false;
    return m_strCaseName == o.m_strCaseName && m_takuchi == o.m_takuchi &&
           m_newmark.IsSameData(o.m_newmark) && m_blocks == o.m_blocks &&
           Stored(m_sause) == Stored(o.m_sause) && StoredSauseRun() == o.StoredSauseRun() &&
           bool(m_pAncOption) == bool(o.m_pAncOption) &&
           Stored(m_pAncOption.get()) == Stored(o.m_pAncOption.get());
}

QByteArray CTaisakukou::StoredSauseRun() const {
    // storing puts the object back as it was
    return StoredBy([this](CArchive& ar) { const_cast<CTaisakukou*>(this)->SerialSauseRunBlock(ar); });
}

namespace {
std::map<int, CTaisakukou::MethodDialog>& MethodDialogs() {
    static std::map<int, CTaisakukou::MethodDialog> dialogs;
    return dialogs;
}
} // namespace

void CTaisakukou::SetMethodDialog(int m, MethodDialog dialog) {
    if (dialog)
        MethodDialogs()[m] = std::move(dialog);
    else
        MethodDialogs().erase(m);
}

BOOL CTaisakukou::IsMethodAvailable(int m) {
    return MethodDialogs().count(m) ? TRUE : FALSE;
}

int CTaisakukou::ShowDlg(CCmdTarget* view, CConditionList* pCond, CCalcResArray* pResults,
                         CGeologyArray* pGeology, CArcCase* pArcCase, CRepeatList* pRepeat,
                         ViewInf* pViewInf) {
    if (pCond)
        m_pConditionList = pCond;
    const auto it = MethodDialogs().find(GetMethod());
    const int shown =
        it != MethodDialogs().end()
            ? it->second(*this, SDlgArgs{view, pCond, pResults, pGeology, pArcCase, pRepeat, pViewInf})
            : 0;
    if (!shown && !m_state.IsDialogOpen()) {
        // Nothing opened: the index returns to -1 whatever the view does afterwards.
        m_state.DialogOpened(GetMethod());
        m_state.DialogClosed();
    }
    return shown;
}

int CTaisakukou::CreateAncOpitonDialogFlow(CCmdTarget* view, CConditionList* pCond, std::vector<CCase*>*,
                                           CCalcResArray* pResults, CArcCase* pArcCase, CRepeatList* pRepeat,
                                           ViewInf* pViewInf) {
    // The anchor option sets its own index only while its flow is open; without its dialog the flow
    // does not start and the index stays as it is.
    const auto it = MethodDialogs().find(22);
    if (it == MethodDialogs().end())
        return 0;
    return it->second(*this, SDlgArgs{view, pCond, pResults, nullptr, pArcCase, pRepeat, pViewInf});
}

void CTaisakukou::DestroyAncOptionDialog() {
    if (m_state.IsDialogOpen() && GetMethod() == 22)
        m_state.DialogClosed();
}

void CTaisakukou::CloseAllModelessDialog() {
    if (m_closeDialog)
        std::exchange(m_closeDialog, nullptr)(); // the dialog reports its closing
    // a modal dialog at work is not a modeless one: its index stays with it
    if (m_state.IsDialogOpen() && !m_state.IsWorking())
        m_state.DialogClosed();
}

void CTaisakukou::DeleteProjectKirido(CCmdTarget*, CConditionList*, CCalcResArray*) {
    // The plan's stages, rows and cases go; the site's shapes and registered results stay.
    m_blocks.m_projectLine[0].Clear();
}

void CTaisakukou::DeleteProjectMorido(CCmdTarget*, CConditionList*, CCalcResArray*) {
    m_blocks.m_projectLine[1].Clear();
}

void CTaisakukou::SetShapeMousePoint(QPointF) {}

void CTaisakukou::SetMouseMove(QPainter*, ViewInf*, QPointF) {}

void CTaisakukou::SetTaisakuStratumProp(CConditionList*, const std::vector<UINT>* oldToNew, BOOL) {
    if (!oldToNew)
        return;
    // the fill materials and the stratum polygons of the construction stages
    RemapStratumProp(m_blocks.m_morido.m_material.m_nStratumProp, *oldToNew);
    RemapStratumProp(m_blocks.m_kiriMori.m_material.m_nStratumProp, *oldToNew);
    for (CProjectLineData* line :
         {&m_blocks.m_projectLine[0], &m_blocks.m_projectLine[1], &m_blocks.m_cutAnc.m_line})
        for (CProjectStage& stage : line->GetBase()->m_aStage)
            for (CProjectPolygon& poly : stage.m_polygons)
                RemapStratumProp(poly.m_nStratumProp, *oldToNew);
}

void CTaisakukou::BindSiteCases(const std::vector<CCase*>& cases) {
    auto inSite = [&](const CCase* c) {
        return c && std::find(cases.begin(), cases.end(), c) != cases.end();
    };
    for (CProjectLineBase* base : StageBases(m_blocks)) {
        if (base->m_pCaseAfter && !inSite(base->m_pCaseAfter))
            base->m_pCaseAfter = nullptr;
        if (inSite(base->m_pCaseBefore)) {
            // the linked case keeps the link through its renames
            base->m_strCaseBefore = base->m_pCaseBefore->GetCaseName();
            continue;
        }
        base->m_pCaseBefore = nullptr;
        if (base->m_strCaseBefore.isEmpty())
            continue;
        for (CCase* c : cases)
            if (c && c->GetCaseName() == base->m_strCaseBefore && c != m_pDocCase)
                base->m_pCaseBefore = c;
    }
    // the cut with anchors computes on its case before the works (its block's case)
    CProjectCutAncData& cut = m_blocks.m_cutAnc;
    if (CCase* before = cut.m_line.GetBase()->m_pCaseBefore)
        cut.m_pCase = before;
    else if (!inSite(cut.m_pCase))
        cut.m_pCase = m_pDocCase;
}

void CTaisakukou::OnCaseRenamed(const QString& oldName, const QString& newName) {
    for (QString* name : {&m_strCaseName, &m_newmark.m_strCaseName})
        if (*name == oldName)
            *name = newName;
}

CTansuiData* CTaisakukou::CreateTansuiData() {
    if (!m_pTansuiData)
        m_pTansuiData = std::make_unique<CTansuiData>();
    return m_pTansuiData.get();
}

void CTaisakukou::BindDocument(CCase* pCase, CConditionList* pCond) {
    m_pDocCase = pCase;
    m_pConditionList = pCond;
    auto bind = [&](auto& block) {
        if (!block.m_pCase) {
            block.m_pCase = pCase;
            block.m_pConditionList = pCond;
        }
    };
    bind(m_takuchi);
    if (m_pTansuiData)
        bind(*m_pTansuiData);
    m_blocks.ForEachLinks([&](CPlanBlockLinks& links, size_t) { bind(links); });
    bind(m_sause);
    if (m_pAncOption)
        bind(*m_pAncOption);
    // a Newmark run read from the file belongs to this case
    if (!m_newmark.m_pCase) {
        m_newmark.m_pCase = pCase;
        m_newmark.m_pConditionList = pCond;
    }
}

void CTaisakukou::Draw(QPainter* dc, ViewInf* pViewInf) {
    if (!dc || !pViewInf)
        return;
    if (m_pConditionList)
        m_pConditionList->Draw(dc, pViewInf, m_pCurrentCase ? m_pCurrentCase : m_pDocCase);
    if (m_nTakuchiDraw == 1) {
        // The centres of the residential-land results, the active one larger.
        dc->save();
        for (int i = 0; i < m_takuchi.GetResultCount(); ++i) {
            const CTakuchiResult* r = m_takuchi.GetResult(i);
            if (!IsValidValue(r->m_dXO) || !IsValidValue(r->m_dYO))
                continue;
            const QPointF c = pViewInf->LPtoDPF(CDPoint(r->m_dXO, r->m_dYO));
            const double h = (i == m_takuchi.GetActiveIndex()) ? 6.0 : 3.0;
            dc->setPen(QPen(i == m_takuchi.GetActiveIndex() ? Qt::red : Qt::darkBlue, 1));
            dc->drawLine(QLineF(c.x() - h, c.y(), c.x() + h, c.y()));
            dc->drawLine(QLineF(c.x(), c.y() - h, c.x(), c.y() + h));
        }
        dc->restore();
    }
    int showMesh = 0, value = 0, other = 0;
    m_sause.GetShowMesh(showMesh, value, other);
    if (GetMethod() == 16 && showMesh && !m_aSauseMesh.empty()) {
        dc->save();
        dc->setPen(QPen(QColor(128, 128, 128), 0));
        for (const auto& t : m_aSauseMesh) {
            const QPointF p[3] = {pViewInf->LPtoDPF(CDPoint(t[0].x(), t[0].y())),
                                  pViewInf->LPtoDPF(CDPoint(t[1].x(), t[1].y())),
                                  pViewInf->LPtoDPF(CDPoint(t[2].x(), t[2].y()))};
            dc->drawPolygon(p, 3);
        }
        dc->restore();
    }
    const bool simple = GetMethod() == 17;
    const auto& lines = simple ? m_aSauseSimpleLines : m_aSauseLines;
    const int shownStep = simple ? m_nSauseSimpleStep : std::max(0, m_sause.m_nCurrentStep);
    const size_t step = static_cast<size_t>(shownStep);
    if ((simple || GetMethod() == 16) && shownStep >= 0 && step < lines.size() && lines[step].size() > 1) {
        dc->save();
        dc->setPen(QPen(QColor(0, 170, 255), 2)); // apart from the water levels of the section
        QPolygonF line;
        for (const QPointF& p : lines[step])
            line << pViewInf->LPtoDPF(CDPoint(p.x(), p.y()));
        dc->drawPolyline(line);
        dc->restore();
    }
    auto toView = [pViewInf](const std::vector<QPointF>& pts) {
        QPolygonF out;
        for (const QPointF& p : pts)
            out << pViewInf->LPtoDPF(CDPoint(p.x(), p.y()));
        return out;
    };
    if (m_previewSurface.size() > 1) {
        // the chosen trial's slip surface, apart from the case's own
        dc->save();
        dc->setPen(QPen(QColor(0, 200, 120), 2));
        dc->setBrush(Qt::NoBrush);
        dc->drawPolyline(toView(m_previewSurface));
        dc->restore();
    }
    if (CAnchorData* anchors = GetAnchorData(GetMethod()))
        CAncOptionDriver::DrawAnchors(dc, *pViewInf, *anchors, m_pCurrentCase ? m_pCurrentCase : m_pDocCase,
                                      m_pConditionList);
    if (!m_previewGround.empty()) {
        dc->save();
        if (!m_previewFill.empty()) {
            dc->setPen(Qt::NoPen);
            dc->setBrush(QColor(160, 110, 40, 110));
            dc->drawPolygon(toView(m_previewFill));
        }
        dc->setPen(QPen(Qt::red, 2));
        dc->setBrush(Qt::NoBrush);
        dc->drawPolyline(toView(m_previewGround));
        dc->restore();
    }
    if (IsNewmark())
        DrawNewmarkMass(dc, pViewInf);
}

void CTaisakukou::DrawNewmarkMass(QPainter* dc, ViewInf* pViewInf) {
    // the sliding mass of the Newmark run turned by the chosen rotation
    const CNewmarkCommon* d = GetNewmarkData();
    if (!d || !(d->m_dRotation > 0.0))
        return;
    dc->save();
    dc->setPen(QPen(QColor(220, 0, 0), 2, Qt::DashLine));
    dc->setBrush(QColor(220, 0, 0, 40));
    for (const auto& outline : d->MovedMassOutlines(d->m_dRotation)) {
        QPolygonF poly;
        for (const dvkcalc::CDPoint2& p : outline)
            poly << pViewInf->LPtoDPF(CDPoint(p.x, p.y));
        dc->drawPolygon(poly);
    }
    dc->restore();
}

CAncOptionDriver* CTaisakukou::GetAncOptionDriver(bool create) {
    if (!m_pAncOption && create)
        m_pAncOption = std::make_unique<CAncOptionDriver>();
    return m_pAncOption.get();
}
