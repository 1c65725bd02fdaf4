// The statement check and the reconciliation prints, read back from PDFs.
#include "ConciliacaoTeste.h"

#include "PdfTools.h"
#include "shell/Bancos.h"
#include "ScriptedInteraction.h"
#include "report/Render.h"
#include "treasury/conciliacao/ConferenciaExtrato.h"
#include "treasury/conciliacao/ImpressaoConciliacao.h"
#include "treasury/conciliacao/TQr_Emi_ConciliacaoSaldosBancarios.h"
#include "treasury/LancamentoCaixa.h"

namespace tavrin::test {

namespace {

// Puts cash movements and reconciliation items into the year's database, runs the statement check
// and the reconciliation prints over March 2021, and compares their rows and printed text with
// expected figures. The fixture's helpers write the rows, ScriptedInteraction holds the answers to
// the boxes the prints open, and emitirTexto hands a print the callback that writes its PDF and
// reads the text back with pdftotext. Answers have to be queued before the print that asks for
// them, in the order in which the boxes open. An empty text from emitirTexto means that the print
// ended without emitting a report.
class ImpressoesConciliacao : public Conciliacoes {
protected:
    // A cash movement of March on account 10 with its cheque and direct-debit document.
    static void movimento(int codigo, int rd, int oe, const char* dc, const char* valor, QDate data, const char* cheque,
                          const char* docDebAut = "")
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = rd;
        c.oe = oe;
        c.dc = QString::fromLatin1(dc);
        c.valor = QString::fromLatin1(valor);
        c.data = data;
        // The month key follows from the date, so the two cannot disagree: 5 March 2021 gives
        // "032021".
        c.mmaa = data.toString(QStringLiteral("MMyyyy"));
        caixa(c);
        // This comes after caixa(c) because it finds the row by CODIGO. The check takes its
        // reference from these columns: cheque 001234 comes back as 00000001234, and cheque 000000
        // with document 5555 as 00000005555.
        banco().execute(
            QStringLiteral("update TBCAIXA set CHEQUE = :cheque, DOC_DEBAUT = :doc, FORNECEDOR = "
                           "'11222333000181', DOC = 'NF 1' where CODIGO = :codigo"),
            {{"cheque", QString::fromLatin1(cheque)}, {"doc", QString::fromLatin1(docDebAut)}, {"codigo", codigo}});
    }
    // The opening balance is a cash row of its own with code 1, dated 1 January and with rd and oe
    // both 0. The tests therefore number their movements from 2, and the March reports show this
    // value as the balance before the month.
    static void saldoInicial(const char* valor)
    {
        Caixa abertura;
        abertura.codigo = 1;
        abertura.rd = abertura.oe = 0;
        abertura.valor = QString::fromLatin1(valor);
        abertura.data = QDate(2021, 1, 1);
        caixa(abertura);
    }
    void conciliar(int conta, const char* tipo, const char* valor, QDate documento, const char* descricao = "ITEM")
    {
        ItemConciliacao i = item("", valor, conta, tipo);
        // Every item gets a document number of its own from the counter, so two items of the same
        // account, type and date still differ.
        i.DOCUMENTO = QString::number(++documentos_);
        i.DTDOCUMENTO = documento;
        i.DESCRICAO = QString::fromUtf8(descricao);
        // Saved from a session of the account's own work group, whose list offers it.
        ContextoConciliacao doGrupo = ctx_;
        doGrupo.grupoTrabalho =
            banco()
                .value(QStringLiteral("select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"), {{"c", conta}})
                .asInt();
        // The group was changed in a copy. ctx_ keeps work group 1, and the prints that follow
        // still run for that group even after an item of account 30 was saved.
        gravarItemConciliacao(banco(), i, doGrupo);
    }
    // Runs one print and returns its text. The flag tells a print that emitted from one that
    // stopped at a refusal or an empty answer: without a call to the callback the result is an
    // empty string and paginas is left untouched. Each call takes a new file name, so a later
    // print does not overwrite an earlier one.
    QString emitirTexto(const std::function<void(const EmitirRelatorio&)>& run, int* paginas = nullptr)
    {
        const QString pdf = pasta_.filePath(QStringLiteral("rel%1.pdf").arg(++pdfs_));
        bool emitido = false;
        run([&](const report::Preparer& p) {
            emitido = true;
            EXPECT_TRUE(report::writePdf(p(), pdf));
        });
        if (!emitido)
            return {};
        if (paginas)
            *paginas = pdfPages(pdf);
        return textoLayout(pdf);
    }
    // The text line by line as placed on the page, blanks squeezed.
    static QString textoLayout(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        // simplified() turns line ends into single blanks as well, so the whole report becomes one
        // line. An expected text may run from one printed line into the next, but must itself hold
        // no double blanks.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
    // Checks each text on its own and goes on after a failure, so one run names all the texts not
    // found, each followed by the full report. The literals are read as UTF-8 because of the
    // accents.
    static void esperarTextos(const QString& texto, std::initializer_list<const char*> trechos)
    {
        for (const char* t : trechos)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    }
    int documentos_ = 0;
    int pdfs_ = 0;
};

// Reads back the rows the check wrote under report number 999, the number the tests pass to
// conferirExtrato, as one string per row. The order by group and then sequence is what the
// comparisons rely on.
QStringList linhasConferencia()
{
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select SIT, SEQUENCIA, REFERENCIA1, REFERENCIA2, TIPO, VALOR01, DESC2, VALOR02 from "
                            "TBREL_CONTABIL where RELATORIO = 999 order by SIT, SEQUENCIA"));
    q.open();
    QStringList r;
    for (; !q.eof(); q.next()) {
        auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
        // A null amount becomes "-", which keeps a side without a value apart from a side of 0,00.
        // Empty text columns vanish in simplified(), so a row with no movement code shows the
        // statement's reference straight after the sequence.
        r << QStringList{f("SIT").asString(),
                         f("SEQUENCIA").asString(),
                         f("REFERENCIA1").asString(),
                         f("REFERENCIA2").asString(),
                         f("TIPO").asString(),
                         f("VALOR01").isNull() ? QStringLiteral("-") : f("VALOR01").asCurrency().format(),
                         f("DESC2").asString(),
                         f("VALOR02").isNull() ? QStringLiteral("-") : f("VALOR02").asCurrency().format()}
                 .join(u' ')
                 .simplified();
    }
    return r;
}

TEST_F(ImpressoesConciliacao, CheckMatchesEachMovementOnceAndKeepsTheCounterOverSkippedLines)
{
    saldoInicial("10000.00");
    movimento(2, 2, 1, "-", "150.00", QDate(2021, 3, 5), "001234");
    // This movement and the next agree in date, value and document, and the statement has two
    // equal TED lines for them. Both must be matched, each with a line of its own.
    movimento(3, 1, 2, "+", "300.00", QDate(2021, 3, 15), "000000", "5555");
    movimento(4, 1, 2, "+", "300.00", QDate(2021, 3, 15), "000000", "5555");
    movimento(5, 2, 1, "-", "75.00", QDate(2021, 3, 20), "001299");
    movimento(6, 2, 1, "-", "99.00", QDate(2021, 4, 2), "001300"); // another month
    // Amounts are in centavos and dates are day, month, year: 15000 on 05032021 is 150,00 on 5
    // March. D and C are the bank's view, so the cheque that is C in the books is D here.
    const QByteArray extrato = "X;12345;X;01032021;X;X;X;SALDO0000000000000;000;SALDO;1000000;C;\n"
                               "X;12345;X;05032021;X;X;X;CHQ00000000001234;101;CHEQUE;15000;D;\n"
                               "X;12345;X;10032021;X;X;X;TAR00000000000077;170;TARIFA;1250;D;\n"
                               "X;12345;X;15032021;X;X;X;TED00000000005555;976;TED;30000;C;\n"
                               "X;12345;X;15032021;X;X;X;TED00000000005555;976;TED;30000;C;\n"
                               "X;12345;X;31032021;X;X;X;SALDO0000000000000;999;SALDO;1043750;C;\n";
    ASSERT_TRUE(importar(extrato).importado);

    const ResultadoConferenciaExtrato r =
        conferirExtrato(banco(), 999, QStringLiteral("10"), ctx_.competencia, ctx_.operador);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.saldoAnterior, dinheiro("10000.00"));
    EXPECT_EQ(linhasConferencia().join(u'|'), (QStringList{
                                                  "00 0 D 10.000,00 C 10.000,00",
                                                  "01 1 2 00000001234 C 150,00 D 150,00",
                                                  "01 2 3 00000005555 D 300,00 C 300,00",
                                                  "01 3 4 00000005555 D 300,00 C 300,00",
                                                  "02 4 5 00000001299 C 75,00 -",
                                                  "03 7 00000000077 - D 12,50",
                                                  "04 11 D 10.375,00 C 10.437,50",
                                              }
                                                   .join(u'|')));

    // Without a statement every movement is "02" and the balances have no statement side;
    // a negative balance prints "C" with its absolute value.
    banco().execute(QStringLiteral("delete from TBCONFCONCILIACAO"));
    // Makes the book balance negative: 10.000 - 150 + 300 + 300 - 20.000 = -9.550,00.
    banco().execute(QStringLiteral("update TBCAIXA set VALOR = 20000 where CODIGO = 5"));
    ASSERT_TRUE(conferirExtrato(banco(), 999, QStringLiteral("10"), ctx_.competencia, ctx_.operador).ok);
    const QStringList semExtrato = linhasConferencia();
    EXPECT_EQ(semExtrato.first(), QStringLiteral("00 0 D 10.000,00 -"));
    // With no statement lines to count, the closing row follows the four movements directly and
    // has sequence 5 instead of 11.
    EXPECT_EQ(semExtrato.last(), QStringLiteral("04 5 C 9.550,00 -"));
    EXPECT_EQ(semExtrato.filter(QStringLiteral("02 ")).size(), 4);

    // A code that is not a number: no row, a failure to report.
    const ResultadoConferenciaExtrato falha =
        conferirExtrato(banco(), 999, QStringLiteral("1 or 1=1"), ctx_.competencia, ctx_.operador);
    EXPECT_FALSE(falha.ok);
    // The rows of the previous run under 999 are gone too, so a refused code leaves no old result
    // behind to be printed.
    EXPECT_TRUE(linhasConferencia().isEmpty());
}

TEST_F(ImpressoesConciliacao, CheckPrintShowsTheGroupsAndLeavesNoRows)
{
    saldoInicial("500.00");
    movimento(2, 2, 1, "-", "150.00", QDate(2021, 3, 5), "001234");
    ScriptedInteraction ui;
    ui.type(QStringLiteral("10"));
    const QString texto = emitirTexto([&](const EmitirRelatorio& e) { imprimirConferenciaExtrato(banco(), ctx_, e); });
    // The closing balance is 500 - 150 = 350,00. No statement was imported, so the cheque stands
    // in the group of entries found only in the books.
    esperarTextos(texto, {"CONFERÊNCIA DE EXTRATO DE CONTA MENSAL - COMPETÊNCIA :032021", "Código: 00010", "C/C: 12345",
                          "Saldo Inicial", "500,00 D",
                          "Lançamentos presentes na contabilidade e não localizado no extrato bancário",
                          "O'BRIEN COMERCIO LTDA NF 1", "00000001234", "150,00 C", "Saldo Final", "350,00 D"});
    // A group without rows prints no heading.
    EXPECT_FALSE(texto.contains(QStringLiteral("Lançamentos Conciliados")));
    EXPECT_TRUE(linhasConferencia().isEmpty());

    // An empty answer runs nothing; a non-number is reported.
    ui.type(QString());
    EXPECT_TRUE(emitirTexto([&](const EmitirRelatorio& e) { imprimirConferenciaExtrato(banco(), ctx_, e); }).isEmpty());
    ui.type(QStringLiteral("1a"));
    EXPECT_TRUE(emitirTexto([&](const EmitirRelatorio& e) { imprimirConferenciaExtrato(banco(), ctx_, e); }).isEmpty());
    // One message after two runs shows that the empty answer was silent and that the message came
    // from "1a".
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].startsWith(kMsgFalhaConferencia));
}

TEST_F(ImpressoesConciliacao, AnexoXVReconcilesEachAccountOfTheWorkGroup)
{
    saldoInicial("10000.00");
    const QDate dia(2021, 3, 10);
    conciliar(10, "2", "300.00", dia, "DEPOSITO NAO CREDITADO");
    conciliar(10, "3", "200.00", dia);
    // The document is of February while the item belongs to March. The print groups by the
    // document's month, which gives this item a section of its own.
    conciliar(10, "4", "150.00", QDate(2021, 2, 20));
    conciliar(10, "5", "50.00", dia, "CHEQUE 77 NAO DEBITADO");
    conciliar(11, "1", "0.00", QDate(2021, 3, 31));
    conciliar(30, "5", "999.00", dia); // work group 3

    ScriptedInteraction ui;
    ui.type(QString());
    const QString todos = emitirTexto([&](const EmitirRelatorio& e) { imprimirAnexoXV(banco(), ctx_, e); });
    // Types 2 and 3 lower the balance, types 4 and 5 raise it. March gives -300 - 200 + 50 = -450,
    // February +150, together -300, so account 10 goes from 10.000 to 9.700. Account 11 has one
    // item of 0,00 and still gets its total line.
    esperarTextos(todos, {"ANEXO XV - CONCILIAÇÃO DE SALDOS BANCÁRIOS", "COMPETÊNCIA: 03/2021", "Competência:02/2021",
                          "Tipo Conciliação:04 - Entrada não considerada pela contabilidade", "Total Tipo 04 R$ 150,00",
                          "Conciliação Competência 02/2021 R$ 150,00", "Conciliação Competência 03/2021 R$ -450,00",
                          "Tipo Conciliação:02 - Entrada não considerada pelo banco", "DEPOSITO NAO CREDITADO",
                          "Total R$ 00010 -300,00 10.000,00 9.700,00", "Total R$ 00011 0,00 0,00 0,00",
                          "Total Geral R$ -300,00 10.000,00 9.700,00", "GESTOR", "CONTADOR"});
    EXPECT_FALSE(todos.contains(QStringLiteral("00030")));
    EXPECT_FALSE(todos.contains(QStringLiteral("999,00")));

    ui.type(QStringLiteral("11"));
    const QString so11 = emitirTexto([&](const EmitirRelatorio& e) { imprimirAnexoXV(banco(), ctx_, e); });
    EXPECT_TRUE(so11.contains(QStringLiteral("Total R$ 00011"))) << so11.toStdString();
    EXPECT_FALSE(so11.contains(QStringLiteral("00010")));

    ui.type(QStringLiteral("30")).type(QStringLiteral("1 or 1=1"));
    EXPECT_TRUE(emitirTexto([&](const EmitirRelatorio& e) { imprimirAnexoXV(banco(), ctx_, e); }).isEmpty());
    EXPECT_TRUE(emitirTexto([&](const EmitirRelatorio& e) { imprimirAnexoXV(banco(), ctx_, e); }).isEmpty());
    // The two refusals differ: account 30 is a valid number but gives nothing for this work group,
    // while the second answer is not a number.
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSemMovimentoAnexoXV, kMsgCodigoNumerico}));

    // One line per account in the summary layout.
    TQr_Emi_ConciliacaoSaldosBancarios resumo(false);
    // The layout is filled straight from the query, without the box that asks for an account.
    // Built with false, it leaves out the type headings and the items' descriptions, as the checks
    // below require.
    resumo.setRows(consultaAnexoXV(banco(), ctx_.competencia, 1));
    const QString pdf = pasta_.filePath(QStringLiteral("resumo.pdf"));
    ASSERT_TRUE(report::writePdf(resumo.prepare(), pdf));
    const QString textoResumo = textoLayout(pdf);
    esperarTextos(textoResumo, {"Total R$ 00010 - CONTA -300,00 10.000,00 9.700,00", "Total R$ 00011 - CONTA"});
    EXPECT_FALSE(textoResumo.contains(QStringLiteral("Tipo Conciliação")));
    EXPECT_FALSE(textoResumo.contains(QStringLiteral("DEPOSITO")));
}

TEST_F(ImpressoesConciliacao, ByDayAndTheCompositeWithTheStatement)
{
    saldoInicial("1000.00");
    movimento(2, 2, 1, "-", "150.00", QDate(2021, 3, 5), "001234");
    conciliar(10, "5", "150.00", QDate(2021, 3, 5), "CHEQUE 1234");
    conciliar(10, "2", "40.00", QDate(2021, 3, 8));
    ScriptedInteraction ui;

    ui.type(QStringLiteral("10"));
    const QString porDia = emitirTexto([&](const EmitirRelatorio& e) { imprimirConciliacaoDiaria(banco(), ctx_, e); });
    // The cheque the bank has not yet debited counts +150 and the deposit it has not credited -40,
    // which gives 110. Added to the book balance of 1000 - 150 = 850 this makes 960.
    esperarTextos(porDia,
                  {"CONCILIAÇÃO DE SALDO BANCÁRIO", "Código: 00010 - Desc.: CONTA C/C: 12345", "Data:05/03/2021",
                   "Tipo Conciliação:05 - Saída não considerada pelo banco", "Total na Data 05/03/2021 (R$): 150,00",
                   "Total na Data 08/03/2021 (R$): -40,00", "Total Geral (RS): 110,00 850,00 960,00", "Descriminação"});

    // Without items: no column heads, the book balance all the same.
    ui.type(QStringLiteral("11"));
    const QString vazio = emitirTexto([&](const EmitirRelatorio& e) { imprimirConciliacaoDiaria(banco(), ctx_, e); });
    esperarTextos(vazio, {"Total Geral (RS): 0,00 0,00 0,00"});
    EXPECT_FALSE(vazio.contains(QStringLiteral("Descriminação")));

    int paginas = 0;
    ui.type(QStringLiteral("10"));
    const QString composto =
        emitirTexto([&](const EmitirRelatorio& e) { imprimirExtratoContaConciliacao(banco(), ctx_, e); }, &paginas);
    // The summary line reads opening, debits, credits, closing: 1.000 + 0 - 150 = 850. Page
    // numbers run on from the ledger to the reconciliation, so the two parts form one document.
    esperarTextos(composto, {"RAZÃO MENSAL - Período :01/03/2021 à 31/03/2021", "001234", "Saldo Anterior R$ 1.000,00",
                             "Saldo Anterior R$ 1.000,00 0,00 150,00 850,00", "CONCILIAÇÃO DE SALDO BANCÁRIO",
                             "Página: 1", "Página: 2"});
    EXPECT_EQ(paginas, 2);

    // Another work group's account, the cancelled box ("00000") and an account
    // without movements in the month end with the warning.
    ui.type(QStringLiteral("30")).cancel().type(QStringLiteral("11"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(emitirTexto([&](const EmitirRelatorio& e) {
                        imprimirExtratoContaConciliacao(banco(), ctx_, e);
                    }).isEmpty());
    EXPECT_EQ(ui.messages(),
              (QStringList{kMsgContaSemMovimentacao, kMsgContaSemMovimentacao, kMsgContaSemMovimentacao}));
}

} // namespace

} // namespace tavrin::test
