#pragma once
// The result of a one-day wedding search, opened in the main window, for the
// tests that export and print it; each test leaves the printer and the file
// chooser as it found them.
#include "report/PrintJob.h"
#include "report/ResultWindowTest.h"
#include "report/SaveFileDialog.h"

#include <QPageSize>
#include <QPrinter>

class WeddingReportTest : public ResultWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            OpenResult([](frmLogin &entry) { RunWeddingSearch(entry, QDate(2025, 4, 16), QDate(2025, 4, 16)); }));
    }
    void TearDown() override
    {
        SaveFileDialog::SetChooser(nullptr);
        RecoverProgramPrinter();
        ProgramPrinter().setOutputFileName(QString());
        ProgramPrinter().setPageSize(QPageSize(QPageSize::A4));
        ResultWindowTest::TearDown();
    }
};
