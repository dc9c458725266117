// The sample site opened in the frame with the stability report registered and the program's forms in
// a program folder of its own, and the print request of its case written to a PDF file through the
// view (preview, print dialog, printer). The stability print items are all cleared; a test chooses its
// own.
#pragma once

#include "StablePrintFixture.h"

#include "Case.h"
#include "MessageBox.h"

class SamplePdfFixture : public StablePrintFixture {
protected:
    void SetUp() override {
        StablePrintFixture::SetUp();
        ASSERT_TRUE(OpenSitePath(QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7")));
        view = frame->GetActiveCaseView();
        ASSERT_TRUE(view);
        theCase = view->GetCase();
    }

    // The print request of the case (mode 1) into the PDF file; no message box may appear.
    void PrintToPdf(const QString& pdf) {
        CMessageBoxRecorder boxes;
        StablePrintFixture::PrintToPdf(view, pdf);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    }

    CDVKwinView* view = nullptr;
    CCase* theCase = nullptr;
};
