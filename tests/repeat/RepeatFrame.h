// A main frame on a site with the site's input screen and one repeated-arc case of the site shown in
// its section view, for the commands of the view.
#pragma once

#include "Case.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "SiteFile.h"

#include <ArcCase.h>

#include <QtCore/QCoreApplication>

#include <memory>

struct RepeatFrame {
    std::unique_ptr<CMainFrame> frame;
    CArcCase* arcCase = nullptr; // the shown case's
    CDVKwinDoc* input = nullptr; // the input case's document
    CDVKwinDoc* doc = nullptr;   // the shown case's document
    CDVKwinView* view = nullptr;

    RepeatFrame(CSite& site, const CCase& cs, const CArcCase& arc, const QString& title)
        : frame(std::make_unique<CMainFrame>(site)) {
        CConditionList* list = site.pConditionList;
        CRepeatList* repeatList = site.pRepeatList;
        if (frame->OnCreate() != 0)
            return;
        CMainFrame::AppLink link;
        link.setSiteModified = [](bool) {};
        frame->SetAppLink(link);
        auto input = std::make_unique<CDVKwinDoc>(CSiteCase::Create(list, repeatList));
        input->SetInputScreen(1);
        input->SetCaseTitle(QStringLiteral("入力"));
        this->input = input.get();
        frame->AddCaseDocument(std::move(input));
        CSiteCase sc = CSiteCase::Create(list, repeatList);
        *sc.pCase = cs;
        sc.pCase->m_bRepeatCase = 1;
        sc.pArcCase->CopyAll(&arc);
        arcCase = sc.pArcCase.get();
        auto doc = std::make_unique<CDVKwinDoc>(std::move(sc));
        doc->SetCaseTitle(title);
        this->doc = doc.get();
        frame->AddCaseDocument(std::move(doc));
        frame->show();
        frame->ActivateCaseByIndex(1);
        QCoreApplication::processEvents();
        view = frame->GetActiveCaseView();
    }
    ~RepeatFrame() { frame->CloseAllCases(); }
};
