// The DIRF file over the small generated year: a hand-made individual's
// monthly values read back line by line (half base, zero base, a reversed
// payment, the CPF kept behind three zeros), the converter and year
// refusals that leave an earlier file and the database as they were, and the totals of the
// generated year against their SQL sums and on the check print.
#include "GovernoTeste.h"
#include "PdfTools.h"
#include "db/Query.h"
#include "exports/governo/GeradorDirf.h"
#include "exports/governo/TQrRelResumoGeracaoDIRF.h"
#include "report/Render.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace tavrin::test {

namespace {

class Dirf : public AnoGeradoGoverno {
protected:
    // Gives a set of options that is complete for 2021, with both converter keys filled in, so
    // that a test changes only the option it is about. The folder is the one that arquivo looks
    // in.
    OpcoesDirf opcoes() const
    {
        OpcoesDirf o;
        o.anoCalendario = 2021;
        o.undGestora = kUgTeste;
        o.pasta = pastaArquivos();
        o.conversorIrrf = QString::number(kConversorIrrf);
        o.conversorInss = QString::number(kConversorInss);
        return o;
    }
    // The year is part of the file name, which lets the refusal test plant an earlier file for
    // 2016 as well as for 2021.
    QString arquivo(int ano = 2021) const
    {
        return QDir(pastaArquivos()).filePath(QStringLiteral("DIRF%1.txt").arg(ano));
    }
    // Every tbCaixa row's bases, digested: what the run must leave as it was.
    static QByteArray somaCaixa()
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select ID, VIBIRRF, VIBINSS, VIBRPPS, VALOR from TBCAIXA order by ID"));
        q.open();
        // Rows are taken in ID order so that the digest is repeatable. A null is written as "-" to
        // keep it apart from an empty or zero value, and the "|" after each field keeps "1", "23"
        // from giving the same bytes as "12", "3".
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (; !q.eof(); q.next())
            for (int i = 0; i < 5; ++i)
                h.addData((q.field(i).isNull() ? QStringLiteral("-") : q.field(i).asString()).toUtf8() + '|');
        return h.result();
    }
};

// The page as laid out (each line of the page one line of text), blanks made single.
QString textoPdfLinhas(const QString& pdf)
{
    QProcess p;
    // Relies on the external pdftotext program being installed. The final "-" sends the text to
    // standard output, which is read once the process has ended or 30 seconds have passed; without
    // the program the text is empty and the checks on it fail.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return pdfTextoPlano(QString::fromUtf8(p.readAllStandardOutput()));
}

QString zerosAte(int n)
{
    // Builds n empty month values of three digits each, so zerosAte(2) gives "000|000". The value
    // lines below have 13 places: three filled and ten empty, or one filled and twelve empty.
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << QStringLiteral("000");
    return r.join(u'|');
}

} // namespace

TEST_F(Dirf, AnIndividualsMonthlyValuesAndTheRectifyingHeaderReadBackLineByLine)
{
    const QString cpf = cpfComDigitos(QStringLiteral("199900050"));
    // The slash in the name is there to be removed: the beneficiary line is expected with
    // "ANADIRF".
    const QString ana = credor(QStringLiteral("ANA/DIRF"), cpf, {});
    const int ne = empenho(ana);
    // A base of 50.00 is a percentage, so January declares half of 1000.00, written in cents as
    // 50000.
    pagar({ana, ne, 1, QStringLiteral("1000.00"), {}, QStringLiteral("50.00"), 1});
    // A base of zero counts as the whole amount and not as nothing. The 0.50 is also small enough
    // to show the padding to three digits, "050".
    pagar({ana, ne, 2, QStringLiteral("0.50"), {}, QStringLiteral("0.00"), 2});
    // With no base at all the whole amount is declared too: 123456.
    pagar({ana, ne, 3, QStringLiteral("1234.56"), {}, {}, 3});
    pagar({ana, ne, 4, QStringLiteral("800.00"), {}, {}, 4});
    // The reversal carries the same commitment and instalment as the April payment, and that is
    // what ties the two together. April drops out entirely and December gets no negative value.
    pagar({ana, ne, 4, QStringLiteral("800.00"), {}, {}, 12, 2}); // the April payment reversed in December
    // The withholdings are cash rows of their own, told apart by the converter key: 75.00 under
    // the IRRF key becomes RTIRF 7500, and 110.00 under the INSS key becomes RTPO 11000.
    pagar({ana, ne, 1, QStringLiteral("75.00"), {}, {}, 1, 1, 1, kConversorIrrf});
    pagar({ana, ne, 1, QStringLiteral("110.00"), {}, {}, 1, 1, 1, kConversorInss});
    // Taken after the payments are in and just before the run, so any difference afterwards comes
    // from the generator.
    const QByteArray antes = somaCaixa();

    OpcoesDirf o = opcoes();
    o.retificadora = true;
    o.reciboAnterior = QStringLiteral("123");
    const ResultadoDirf r = GeradorDirf(banco()).gerar(o);
    ASSERT_TRUE(r.gerado()) << r.mensagem.toStdString();
    EXPECT_EQ(somaCaixa(), antes);
    const QByteArray bytes = lerArquivo(arquivo());
    const QStringList linhas = linhasCrLf(bytes);
    // Guards the fixed positions read below; without it a short file would be indexed past its
    // end.
    ASSERT_GE(linhas.size(), 6);
    // The first year is the one in which the return is delivered, one after the calendar year 2021
    // that follows it. S and 123 come from the rectifying option and the earlier receipt.
    EXPECT_EQ(linhas[0], QStringLiteral("Dirf|2022|2021|S|123|XJFSFHB|"));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("RESPO|52998224725|JOÃO CONTATO|83|32221234|||")));
    EXPECT_TRUE(linhas[2].endsWith(QStringLiteral("|2|52998224725|N|N|N|N|N|N|N|N||")));
    EXPECT_EQ(linhas[3], QStringLiteral("IDREC|0588|"));
    EXPECT_EQ(linhas.back(), QStringLiteral("FIMDirf|"));
    // The whole line is searched for, so the CPF and the cleaned name are checked by the search
    // itself. indexOf gives -1 when nothing matches, hence the assertion before the lines after it
    // are read.
    const qsizetype i = linhas.indexOf(QStringLiteral("BPFDEC|%1|ANADIRF||N|N|").arg(cpf));
    ASSERT_GE(i, 0);
    // January to March are 500.00, 0.50 and 1234.56. The ten zeros begin with April, whose payment
    // was reversed.
    EXPECT_EQ(linhas[i + 1], QStringLiteral("RTRT|50000|050|123456|%1|").arg(zerosAte(10)));
    EXPECT_EQ(linhas[i + 2], QStringLiteral("RTPO|11000|%1|").arg(zerosAte(12)));
    EXPECT_EQ(linhas[i + 3], QStringLiteral("RTIRF|7500|%1|").arg(zerosAte(12)));
    EXPECT_FALSE(linhas[i + 4].startsWith(QStringLiteral("RIDAC")));
    EXPECT_EQ(r.resumo.tipoDeclaracao, u"RETIFICADORA");
    EXPECT_EQ(r.resumo.reteveIrrf, u"SIM");
}

// The receipt number is typed by the user: a "|" in it would add a field to
// the header, so it is taken out as from every other text of the file.
TEST_F(Dirf, ASeparatorTypedInTheReceiptNumberIsTakenOut)
{
    OpcoesDirf o = opcoes();
    o.retificadora = true;
    // The blanks at both ends go as well as the separator, so " 12|34 " is written as 1234 and the
    // header keeps its number of fields.
    o.reciboAnterior = QStringLiteral(" 12|34 ");
    const ResultadoDirf r = GeradorDirf(banco()).gerar(o);
    ASSERT_TRUE(r.gerado()) << r.mensagem.toStdString();
    const QStringList linhas = linhasCrLf(lerArquivo(arquivo()));
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas[0], QStringLiteral("Dirf|2022|2021|S|1234|XJFSFHB|"));
}

// An IRRF key that names no withholding account (none at all, or a bank
// account) would declare every withholding as zero: refused like a key not
// given, before the file is opened, so the file of an earlier run stays.
TEST_F(Dirf, AConverterKeyNotGivenOrNotAWithholdingAccountOrAYearWithoutLayoutLeavesTheEarlierFile)
{
    const QByteArray antes = somaCaixa();
    // Takes the lowest code of an account with RETENCAO '0', so the test does not depend on a
    // fixed number. If none were found the key would be empty, and the case would repeat the one
    // of a key not given; the assertion below prevents that.
    const QString contaBanco = banco()
                                   .value(QStringLiteral("select min(CODIGO) from TBPCONTAS where TIPOCONTA = '1' and "
                                                         "RETENCAO = '0'"))
                                   .asString();
    ASSERT_FALSE(contaBanco.isEmpty());
    // The unknown key must really be unknown, or its case would test something else.
    ASSERT_TRUE(banco().value(QStringLiteral("select CODIGO from TBPCONTAS where CODIGO = 99999")).isNull());
    // The %1 for the key is left open here and filled in for each case.
    const QString semRetencao = kMsgDirfNaoGerada + u'\r' + kMsgConversorIrrfSemRetencao;
    const struct {
        QString irrf, inss;
        int ano;
        QString mensagem;
    } casos[] = {
        {"00000", "703", 2021, kMsgConversorDirf},
        {"702", "", 2021, kMsgConversorDirf},
        {"", "00000", 2021, kMsgConversorDirf},
        {"702", "703", 2016, kMsgAnoSemLeiauteDirf.arg(2016)},
        {"99999", "703", 2021, semRetencao.arg(QStringLiteral("99999"))},
        {contaBanco, "703", 2021, semRetencao.arg(contaBanco)},
    };
    for (const auto& c : casos) {
        OpcoesDirf o = opcoes();
        o.conversorIrrf = c.irrf;
        o.conversorInss = c.inss;
        o.anoCalendario = c.ano;
        // The text only has to be something the generator would not write, so that comparing the
        // bytes shows whether the file was touched.
        const QByteArray anterior = QByteArrayLiteral("Dirf|de uma geração anterior|\r\n");
        {
            // The inner block closes the file, and so flushes it, before the generator runs.
            QFile f(arquivo(c.ano));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(anterior);
        }
        const ResultadoDirf r = GeradorDirf(banco()).gerar(o);
        EXPECT_FALSE(r.gerado()) << c.irrf.toStdString();
        EXPECT_EQ(r.mensagem, c.mensagem) << c.irrf.toStdString() << "/" << c.inss.toStdString();
        EXPECT_EQ(lerArquivo(arquivo(c.ano)), anterior) << c.irrf.toStdString();
        QFile::remove(arquivo(c.ano));
    }
    // The loop compares the message with the same expression it was built from, so it would not
    // notice a text that had lost its place for the year. This line does.
    EXPECT_TRUE(kMsgAnoSemLeiauteDirf.arg(2016).contains(QStringLiteral("2016")));
    EXPECT_EQ(somaCaixa(), antes);
}

TEST_F(Dirf, TheGeneratedYearsTotalsAreTheirSqlSumsAndTheCheckPrintShowsThem)
{
    OpcoesDirf o = opcoes();
    o.todosFornecedores = true;
    const ResultadoDirf r = GeradorDirf(banco()).gerar(o);
    ASSERT_TRUE(r.gerado()) << r.mensagem.toStdString();
    std::vector<db::Value> fisicas, todos;
    for (const QString& l : linhasCrLf(lerArquivo(arquivo()))) {
        const QStringList c = l.split(u'|');
        if (c[0] == u"BPFDEC") {
            // The file carries the 11 digits of a CPF, while the cash table keeps them behind
            // three zeros, so the zeros are put back before the number is used in SQL. A company's
            // number is used as it stands.
            fisicas.emplace_back(QStringLiteral("000") + c[1]);
            todos.emplace_back(QStringLiteral("000") + c[1]);
        } else if (c[0] == u"BPJDEC") {
            todos.emplace_back(c[1]);
        }
    }
    // An empty list would leave the sum over individuals without any documents to match.
    ASSERT_FALSE(fisicas.empty());
    EXPECT_EQ(r.resumo.quantidadeBeneficiarios, int(todos.size()));
    // Limits both sums to the accounts of the managing unit, reached through the account group,
    // and is inserted at %1 in the two statements below.
    const QString contas =
        QStringLiteral("c.CODCONTA in (select p.CODIGO from TBPCONTAS p join TBORGAO o on o.GRUPO_CONT = p.GRUPO_CONTA "
                       "where p.TIPOCONTA = '1' and o.UND_GESTORA = :ug)");
    // Recomputes the income without the generator. A null or zero base becomes 100, so 1000.00 at
    // 50 gives 500.00 and 0.50 at 0 gives 0.50. Commitments and restos a pagar are both accepted
    // unless positions 5 and 6 of NDESP are 14 or 15, and a payment is left out when a reversal
    // exists for the same supplier, instalment and commitment.
    const QString rendimentos = QStringLiteral(R"(
select sum(c.VL_EMP * coalesce(nullif(c.VIBIRRF, 0), 100) / 100) from TBCAIXA c
 where c.RD = 2 and c.TPLANCAMENTO = 1 and c.FORNECEDOR in (:docs) and %1
   and (exists (select 1 from TBEMPENHO e where e.NEMP = c.NEMP and substring(e.NDESP from 5 for 2) not in ('14', '15'))
     or exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
                   and substring(r.NDESP from 5 for 2) not in ('14', '15')))
   and not exists (select 1 from TBCAIXA x where x.FORNECEDOR = c.FORNECEDOR and x.RD = 2 and x.TPLANCAMENTO = 2
                      and x.PARCELA = c.PARCELA and (x.NEMP = c.NEMP or (x.NEMP_RP = c.NEMP_RP and x.ANO_RP = c.ANO_RP))))")
                                    .arg(contas);
    // The withholdings are receipts (RD = 1) under the given key, summed at full value, and the
    // same rule about reversals applies to them.
    const QString retencoes = QStringLiteral(R"(
select sum(c.VALOR) from TBCAIXA c
 where c.RD = 1 and c.TPLANCAMENTO = 1 and c.CHAVE = :chave and c.FORNECEDOR in (:docs) and %1
   and not exists (select 1 from TBCAIXA x where x.FORNECEDOR = c.FORNECEDOR and x.CHAVE = c.CHAVE and x.RD = 1
                      and x.TPLANCAMENTO = 2 and x.PARCELA = c.PARCELA
                      and (x.NEMP = c.NEMP or (x.NEMP_RP = c.NEMP_RP and x.ANO_RP = c.ANO_RP))))")
                                  .arg(contas);
    auto soma = [&](const QString& sql, const std::vector<db::Value>& docs, int chave) {
        db::Query q(banco());
        q.setSql(sql);
        q.bindList(QStringLiteral("docs"), docs).bind(QStringLiteral("ug"), kUgTeste);
        // The income statement has no :chave, so 0 stands for no key and nothing is bound.
        if (chave)
            q.bind(QStringLiteral("chave"), chave);
        q.open();
        return q.field(0).asCurrency();
    };
    const ResumoDirf& s = r.resumo;
    EXPECT_EQ(s.TotalRTRTDIRF, soma(rendimentos, todos, 0));
    EXPECT_EQ(s.TotalRTIRFDIRF, soma(retencoes, todos, kConversorIrrf));
    // The social security total covers individuals only, while the two above it cover companies as
    // well.
    EXPECT_EQ(s.TotalRTPODIRF, soma(retencoes, fisicas, kConversorInss));
    // Equal sums would also be found if both sides were zero, so each total has to be positive for
    // the comparisons to mean anything.
    EXPECT_GT(s.TotalRTRTDIRF, Currency());
    EXPECT_GT(s.TotalRTIRFDIRF, Currency());
    EXPECT_GT(s.TotalRTPODIRF, Currency());

    // The print is built from the summary of this run and does not query the database for its
    // figures here, so it is checked against the totals just confirmed.
    TQrRelResumoGeracaoDIRF rel(s);
    const QString pdf = QDir(pastaArquivos()).filePath(QStringLiteral("conferencia-dirf.pdf"));
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    const QString texto = textoPdfLinhas(pdf);
    for (const Currency& v : {s.TotalRTRTDIRF, s.TotalRTPODIRF, s.TotalRTIRFDIRF, s.TotalRIDACDIRF})
        EXPECT_TRUE(texto.contains(v.format(u"#,##0.00"))) << v.format().toStdString() << "\n" << texto.toStdString();
    // These texts follow from the options: neither the rectifying flag nor the one for IRRF
    // withholders was set, hence ORIGINAL and NÃO. The count is the one read back from the file.
    for (const QString& t : {QStringLiteral("RESUMO DE GERAÇÃO DA DIRF"), QStringLiteral("Ano-calendário: 2021"),
                             QStringLiteral("Quantidade de beneficiários: %1").arg(todos.size()),
                             QStringLiteral("Apenas para quem reteve IRRF: NÃO"), QStringLiteral("ORIGINAL"),
                             QStringLiteral("OPERADOR DE TESTE"), QStringLiteral("DIRF2021.txt")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
}

} // namespace tavrin::test
