// SEFIP.RE over the small generated year: a hand-made provider with
// payments at several INSS bases and a reversal, read back by the record
// tables; the inputs the SEFIP program would refuse, listed at once with no
// file; the month without providers (its file without worker records);
// every worker record of two generated months against its SQL sum; and the
// generated year as it comes, nothing typed in its units' registry, writing
// its file.
#include "AnosGeradosTeste.h"
#include "GovernoTeste.h"
#include "PdfTools.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/governo/GeradorSefip.h"
#include "exports/governo/LeiauteSefip.h"
#include "exports/governo/TQrRelResumoGeracaoSEFIP.h"
#include "report/Render.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace tavrin::test {

namespace {

class Sefip : public AnoGeradoGoverno {
protected:
    OpcoesSefip opcoes(int mes) const
    {
        OpcoesSefip o;
        o.competencia = Competencia(mes, 2021);
        o.undGestora = kUgTeste;
        o.pasta = pastaArquivos();
        o.codigoRecolhimento = QStringLiteral("115");
        return o;
    }
    QString arquivo() const { return QDir(pastaArquivos()).filePath(kNomeArquivoSefip); }
};

// Records 30 by PIS/PASEP, read back by their table.
std::map<QString, RegistroLido> trabalhadores(const QStringList& linhas)
{
    std::map<QString, RegistroLido> r;
    for (const QString& l : linhas)
        if (l.startsWith(QStringLiteral("30"))) {
            RegistroLido reg = lerRegistro(kSefipRegistro30, l);
            r.emplace(reg.texto(QStringLiteral("PisPasep")), reg);
        }
    return r;
}

QString digitoErrado(const QString& pis)
{
    return pis.left(10) + QString::number((pis.back().digitValue() + 1) % 10);
}

// Each provider's INSS base less its reversals, month by month, by another
// path than the file's: the organ of the commitment instead of the group of
// the bank account.
const QString kSqlBasesPrestadores = QStringLiteral(R"(
  select c.MMAA, f.PISPASEP PIS, iif(c.TPLANCAMENTO = 1, 1, -1) * c.VL_EMP * c.VIBINSS / 100 B
    from TBCAIXA c join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
    join TBEMPENHO e on e.NEMP = c.NEMP join TBORGAO o on o.CODIGO = e.ORGAO
   where c.RD = 2 and c.OE = 1 and o.UND_GESTORA = :ug and f.PISPASEP > ''
     and (e.NDESP starting with '339036' or e.NDESP starting with '449051')
  union all
  select c.MMAA, f.PISPASEP, iif(c.TPLANCAMENTO = 1, 1, -1) * c.VL_EMP * c.VIBINSS / 100
    from TBCAIXA c join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
    join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP join TBORGAO o on o.CODIGO = r.ORGAO
   where c.RD = 2 and c.OE = 2 and o.UND_GESTORA = :ug and f.PISPASEP > ''
     and (r.NDESP starting with '339036' or r.NDESP starting with '449051'))");

// The year's first `quantos` months with a provider's base to declare.
QList<int> mesesComBase(db::Database& banco, int quantos)
{
    QList<int> meses;
    db::Query q(banco);
    q.setSql(QStringLiteral("select MMAA from (select MMAA, PIS from (%1) group by MMAA, PIS having sum(B) >= 0.005) "
                            "group by MMAA order by substring(MMAA from 3 for 4), substring(MMAA from 1 for 2)")
                 .arg(kSqlBasesPrestadores));
    q.bind(QStringLiteral("ug"), kUgTeste);
    for (q.open(); !q.eof() && meses.size() < quantos; q.next())
        meses << q.field(0).asString().left(2).toInt();
    return meses;
}

} // namespace

TEST_F(Sefip, TheProvidersBaseLessItsReversalsReadBackFromEveryFieldOfTheFile)
{
    const QString pisJose = pisComDigito(QStringLiteral("1999000001"));
    // Longer than the field, and without one letter three times in a row.
    const QString nomeLongo = QStringLiteral("JOSÉ ") + QStringLiteral("AB").repeated(35);
    const QString jose = credor(nomeLongo, cpfComDigitos(QStringLiteral("199900001")), pisJose);
    const int ne = empenho(jose);
    pagar({jose, ne, 1, QStringLiteral("1000.00"), QStringLiteral("20.00")});
    pagar({jose, ne, 2, QStringLiteral("500.00")});
    pagar({jose, ne, 2, QStringLiteral("200.00"), QStringLiteral("100.00"), QStringLiteral("100.00"), 10, 2});
    // Reversals equal to the payments: no worker record, but counted in the print.
    const QString pisMaria = pisComDigito(QStringLiteral("1999000002"));
    const QString maria =
        credor(QStringLiteral("MARIA ESTORNADA"), cpfComDigitos(QStringLiteral("199900002")), pisMaria);
    const int nm = empenho(maria, QStringLiteral("4490510000"));
    pagar({maria, nm, 1, QStringLiteral("300.00")});
    pagar({maria, nm, 1, QStringLiteral("300.00"), QStringLiteral("100.00"), QStringLiteral("100.00"), 10, 2});

    // Without PIS/PASEP: only on the print of every provider.
    const QString semPis = credor(QStringLiteral("SEM PIS"), cpfComDigitos(QStringLiteral("199900003")), {});
    pagar({semPis, empenho(semPis), 1, QStringLiteral("90.00")});
    auto nomes = [](bool comPis) {
        QStringList r;
        for (const PrestadorSefip& p :
             GeradorSefip(banco()).prestadores(Competencia(10, 2021), kUgTeste, comPis, OrdemPrestadores::PisPasep))
            r << p.NOME;
        return r;
    };
    EXPECT_FALSE(nomes(true).contains(QStringLiteral("SEM PIS")));
    EXPECT_TRUE(nomes(false).contains(QStringLiteral("SEM PIS")));

    const struct {
        QChar indicador;
        const char* posicoes303a310;
    } casos[] = {{u'2', "15072020"}, {u'1', "        "}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.posicoes303a310);
        OpcoesSefip o = opcoes(10);
        o.indicadorFgts = c.indicador;
        o.dataFgts = QDate(2020, 7, 15);
        const ResultadoSefip r = GeradorSefip(banco()).gerar(o);
        ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
        const QByteArray bytes = lerArquivo(arquivo());
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList linhas = linhasCrLf(bytes);
        ASSERT_GE(linhas.size(), 4);
        for (const QString& l : linhas) {
            EXPECT_EQ(l.size(), 360) << l.left(2).toStdString();
            EXPECT_TRUE(l.endsWith(u'*'));
            for (QChar ch : l)
                ASSERT_LT(ch.unicode(), 127) << l.left(2).toStdString();
        }
        EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("00")));
        EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("10")));
        EXPECT_TRUE(linhas.back().startsWith(QStringLiteral("90")));
        EXPECT_EQ(linhas.size() - 3, r.trabalhadores);
        EXPECT_EQ(linhas[0].mid(302, 8), QString::fromLatin1(c.posicoes303a310));
        EXPECT_EQ(linhas[0].mid(291, 9), QStringLiteral("202110115"));
        EXPECT_EQ(linhas[0].mid(219, 12), QStringLiteral("008332221234"));
        EXPECT_EQ(linhas[0].mid(119, 50).trimmed(), QStringLiteral("RUA DA CONCEICAO 12"));
        EXPECT_EQ(linhas[1].mid(214, 2), QStringLiteral("20"));
        EXPECT_EQ(linhas[1].mid(218, 3), QStringLiteral("582"));
        EXPECT_EQ(linhas[1].mid(225, 4), QStringLiteral("2402"));

        const auto t = trabalhadores(linhas);
        ASSERT_TRUE(t.count(pisJose));
        const RegistroLido& j = t.at(pisJose);
        EXPECT_EQ(j.bruto(QStringLiteral("Remuneracao")), QStringLiteral("000000000050000"));
        EXPECT_EQ(j.bruto(QStringLiteral("Nome")),
                  (QStringLiteral("JOSE ") + QStringLiteral("AB").repeated(35).left(65)));
        EXPECT_EQ(j.texto(QStringLiteral("Categoria")), QStringLiteral("13"));
        EXPECT_EQ(j.texto(QStringLiteral("Cbo")), QStringLiteral("02235"));
        EXPECT_FALSE(t.count(pisMaria));
        QStringList ordem;
        for (const QString& l : linhas)
            if (l.startsWith(QStringLiteral("30")))
                ordem << l.mid(32, 11);
        QStringList ordenada = ordem;
        ordenada.sort();
        EXPECT_EQ(ordem, ordenada);
    }

    // The check print by name: Maria hidden but counted, her nothing added.
    const auto ps = GeradorSefip(banco()).prestadores(Competencia(10, 2021), kUgTeste, true, OrdemPrestadores::Nome);
    Currency total;
    for (const PrestadorSefip& p : ps)
        if (p.SOMA - p.ESTORNO > Currency())
            total += p.SOMA - p.ESTORNO;
    TQrRelResumoGeracaoSEFIP rel(Competencia(10, 2021), ps);
    const QString pdf = QDir(pastaArquivos()).filePath(QStringLiteral("conferencia-sefip.pdf"));
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    EXPECT_EQ(rel.QuantidadeConferenciaSEFIP, int(ps.size()));
    EXPECT_EQ(rel.TotalConferenciaSEFIP, total);
    const QString texto = pdfTextoPlano(pdfText(pdf));
    EXPECT_TRUE(texto.contains(QStringLiteral("Competência: 10/2021"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Quantidade : %1").arg(ps.size()))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(total.format(u"#,##0.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("500,00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("MARIA ESTORNADA")));
}

TEST_F(Sefip, WhatTheSefipProgramWouldRefuseIsListedAtOnceAndNoFileIsWritten)
{
    const QString repetido = pisComDigito(QStringLiteral("1999000005"));
    const struct {
        const char* nome;
        QString pis, categoria, cbo;
        const char* problema;
    } casos[] = {
        {"CURTO", QStringLiteral("1234567"), QStringLiteral("13"), QStringLiteral("02235"),
         "PIS/PASEP inválido \"1234567\""},
        {"DIGITO", digitoErrado(pisComDigito(QStringLiteral("1999000003"))), QStringLiteral("13"),
         QStringLiteral("02235"), "PIS/PASEP inválido"},
        {"SEMCBO", pisComDigito(QStringLiteral("1999000004")), QStringLiteral("13"), {}, "sem CBO"},
        {"EMPREGADO", pisComDigito(QStringLiteral("1999000006")), QStringLiteral("01"), QStringLiteral("02235"),
         "a categoria 01 exige datas"},
        {"DUPLO UM", repetido, QStringLiteral("13"), QStringLiteral("02235"), "PIS/PASEP"},
        {"DUPLO DOIS", repetido, QStringLiteral("13"), QStringLiteral("02235"), "em mais de um credor"},
        // Three equal letters in a row, also once the accents are off.
        {"Rosaaa Lima", pisComDigito(QStringLiteral("1999000007")), QStringLiteral("13"), QStringLiteral("02235"),
         "a mesma letra três vezes seguidas (\"AAA\")"},
        {"Joããão Leite", pisComDigito(QStringLiteral("1999000008")), QStringLiteral("13"), QStringLiteral("02235"),
         "a mesma letra três vezes seguidas (\"AAA\")"},
    };
    // A roman numeral is part of a name: nothing to refuse.
    const QString terceiro = credor(QStringLiteral("PEDRO SILVA III"), cpfComDigitos(QStringLiteral("199900099")),
                                    pisComDigito(QStringLiteral("1999000009")));
    pagar({terceiro, empenho(terceiro), 1, QStringLiteral("100.00"), QStringLiteral("100.00"), QStringLiteral("100.00"),
           11});
    int n = 10;
    for (const auto& c : casos) {
        const QString doc = credor(QString::fromUtf8(c.nome), cpfComDigitos(QStringLiteral("1999000%1").arg(++n)),
                                   c.pis, c.categoria, c.cbo);
        pagar({doc, empenho(doc), 1, QStringLiteral("100.00"), QStringLiteral("100.00"), QStringLiteral("100.00"), 11});
    }
    QFile::remove(arquivo()); // one kept from an earlier test
    OpcoesSefip o = opcoes(11);
    o.codigoRecolhimento = QStringLiteral("150");
    o.codigoGps = QStringLiteral("24");
    const ResultadoSefip r = GeradorSefip(banco()).gerar(o);
    EXPECT_FALSE(r.gerado());
    EXPECT_FALSE(QFile::exists(arquivo()));
    const QString m = r.mensagem();
    EXPECT_TRUE(m.startsWith(kMsgSefipNaoGerado));
    for (const auto& c : casos)
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.nome)) && m.contains(QString::fromUtf8(c.problema)))
            << c.nome << "\n"
            << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("PEDRO SILVA III"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Código de recolhimento 150")));
    EXPECT_TRUE(m.contains(QStringLiteral("Código de Pagamento GPS deve ter 4 dígitos: \"24\"")));
}

// Record 00 names the responsible party and record 10 the unit: a registry
// left without either address, the SAT rate or FPAS is refused, naming the
// field, and no file is written; a CEP needs its eight digits.
TEST_F(Sefip, AUnitWithoutTheAddressesOrRatesOfRecords00And10IsRefusedNamingTheField)
{
    const struct {
        const char* coluna;
        const char* valor;    // nullptr: left empty (null)
        const char* problema; // nullptr: the file is written
    } casos[] = {
        {"RUA", nullptr, "Logradouro do endereço da unidade gestora (RUA) não informado."},
        {"RUA", "   ", "Logradouro do endereço da unidade gestora (RUA) não informado."},
        {"NUMERO", nullptr, "Número do endereço da unidade gestora (NUMERO) não informado."},
        {"BAIRRO", "", "Bairro do endereço da unidade gestora (BAIRRO) não informado."},
        {"CEP", nullptr, "CEP da unidade gestora (CEP) não informado ou inválido: \"\"."},
        {"CEP", "5800000", "CEP da unidade gestora (CEP) não informado ou inválido: \"5800000\"."},
        {"CEP", "5800-000", "CEP da unidade gestora (CEP) não informado ou inválido: \"5800-000\"."},
        {"CEP", "58000000", nullptr},
        {"RUARESP", nullptr, "Logradouro do endereço do responsável (RUARESP) não informado."},
        {"NUMERORESP", nullptr, "Número do endereço do responsável (NUMERORESP) não informado."},
        {"NUMERORESP", "  ", "Número do endereço do responsável (NUMERORESP) não informado."},
        {"BAIRRORESP", "", "Bairro do endereço do responsável (BAIRRORESP) não informado."},
        {"CEPRESP", nullptr, "CEP do responsável (CEPRESP) não informado ou inválido: \"\"."},
        {"CEPRESP", "5800000", "CEP do responsável (CEPRESP) não informado ou inválido: \"5800000\"."},
        {"CEPRESP", "58000001", nullptr},
        {"ALICSAT", nullptr, "Alíquota SAT/RAT (ALICSAT) da unidade não informada ou inválida."},
        // The rate is written as its first two digits (2,00 as "20"): none
        // at zero, and 10,00 or more would not fit.
        {"ALICSAT", "0", "Alíquota SAT/RAT (ALICSAT) da unidade não informada ou inválida."},
        {"ALICSAT", "10", "Alíquota SAT/RAT (ALICSAT) da unidade não informada ou inválida."},
        {"ALICSAT", "2", nullptr},
        {"FPAS", nullptr, "FPAS \"\" da unidade sem código na tabela TFPAS."},
    };
    const QList<int> meses = mesesComBase(banco(), 1);
    ASSERT_EQ(meses.size(), 1) << "the generated year has no month of service payments with an INSS base";
    const int mes = meses.front();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        SetUp(); // the unit as the fixture registers it, whole
        const QString coluna = QString::fromLatin1(c.coluna);
        if (c.valor)
            banco().execute(QStringLiteral("update TBEMPRESA set %1 = :v where UND_GESTORA = :ug").arg(coluna),
                            {{"v", QString::fromUtf8(c.valor)}, {"ug", kUgTeste}});
        else
            banco().execute(QStringLiteral("update TBEMPRESA set %1 = null where UND_GESTORA = :ug").arg(coluna),
                            {{"ug", kUgTeste}});
        QFile::remove(arquivo());
        const ResultadoSefip r = GeradorSefip(banco()).gerar(opcoes(mes));
        if (!c.problema) {
            ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
            const QStringList linhas = linhasCrLf(lerArquivo(arquivo()));
            ASSERT_GE(linhas.size(), 2);
            if (coluna == u"CEP")
                EXPECT_EQ(linhas[1].mid(163, 8), QStringLiteral("58000000"));
            else if (coluna == u"CEPRESP")
                EXPECT_EQ(linhas[0].mid(189, 8), QStringLiteral("58000001")); // positions 190-197
            else
                EXPECT_EQ(linhas[1].mid(214, 2), QStringLiteral("20")); // positions 215-216
        } else {
            EXPECT_FALSE(r.gerado());
            EXPECT_FALSE(QFile::exists(arquivo()));
            EXPECT_TRUE(r.mensagem().startsWith(kMsgSefipNaoGerado));
            EXPECT_TRUE(r.mensagem().split(u'\r').contains(QString::fromUtf8(c.problema)))
                << r.mensagem().toStdString();
        }
        TearDown();
    }
    SetUp();
}

// The address of records 00 (the responsible party's, positions 120-169) and
// 10 (the unit's, 94-143) is the street, one blank and the number: a street
// glued to its number ("RUA DA CONCEICAO12") would not read as an address at
// the receiving end. Accents and marks off, blanks around either part
// dropped.
TEST_F(Sefip, TheAddressOfRecords00And10IsTheStreetABlankAndTheNumber)
{
    const struct {
        const char *rua, *numero, *endereco;
    } casos[] = {
        {"RUA DA CONCEIÇÃO", "12", "RUA DA CONCEICAO 12"},
        {"AV. BRASIL ", " 1500", "AV BRASIL 1500"},
        {"PRAÇA CENTRAL", "S/N", "PRACA CENTRAL S N"},
    };
    const QList<int> meses = mesesComBase(banco(), 1);
    ASSERT_EQ(meses.size(), 1) << "the generated year has no month of service payments with an INSS base";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.endereco);
        banco().execute(QStringLiteral("update TBEMPRESA set RUARESP = :r, NUMERORESP = :n where UND_GESTORA = :ug"),
                        {{"r", QString::fromUtf8(c.rua)}, {"n", QString::fromUtf8(c.numero)}, {"ug", kUgTeste}});
        banco().execute(QStringLiteral("update TBEMPRESA set RUA = :r, NUMERO = :n where UND_GESTORA = :ug"),
                        {{"r", QString::fromUtf8(c.rua)}, {"n", QString::fromUtf8(c.numero)}, {"ug", kUgTeste}});
        QFile::remove(arquivo());
        const ResultadoSefip r = GeradorSefip(banco()).gerar(opcoes(meses.front()));
        ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
        const QStringList linhas = linhasCrLf(lerArquivo(arquivo()));
        ASSERT_GE(linhas.size(), 2);
        EXPECT_EQ(linhas[0].mid(119, 50), QString::fromLatin1(c.endereco).leftJustified(50));
        EXPECT_EQ(linhas[1].mid(93, 50), QString::fromLatin1(c.endereco).leftJustified(50));
    }
}

// A month whose service payments carry no INSS base declares the unit
// without movement: the header records and the totaliser, nothing between.
TEST_F(Sefip, AMonthWithoutServicePaymentsWritesRecords00_10And90Only)
{
    banco().execute(QStringLiteral("update TBCAIXA set VIBINSS = 0 where MMAA = '032021'"));
    QFile::remove(arquivo());
    const ResultadoSefip r = GeradorSefip(banco()).gerar(opcoes(3));
    ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
    EXPECT_EQ(r.trabalhadores, 0);
    const QByteArray bruto = lerArquivo(arquivo());
    EXPECT_TRUE(bruto.endsWith("*\r\n"));
    const QStringList linhas = linhasCrLf(bruto);
    QStringList tipos;
    for (const QString& l : linhas) {
        tipos << l.left(2);
        EXPECT_EQ(l.size(), 360) << l.left(2).toStdString();
        EXPECT_TRUE(l.endsWith(u'*')) << l.left(2).toStdString();
    }
    EXPECT_EQ(tipos, (QStringList{"00", "10", "90"}));
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].mid(291, 6), QStringLiteral("202103"));
    EXPECT_EQ(linhas[2], QStringLiteral("90") + QString(51, u'9') + QString(306, u' ') + u'*');
}

TEST_F(Sefip, EveryGeneratedWorkerRecordIsItsProvidersBaseLessReversalsAsSqlSumsThem)
{
    const QString bases = kSqlBasesPrestadores;
    const QString porMes = QStringLiteral("select PIS, sum(B) from (%1) where MMAA = :m group by PIS "
                                          "having sum(B) >= 0.005")
                               .arg(bases);
    const QList<int> meses = mesesComBase(banco(), 2);
    ASSERT_EQ(meses.size(), 2) << "the generated year has no two months of service payments with an INSS base";
    int registros = 0;
    for (int mes : meses) {
        SCOPED_TRACE(mes);
        const ResultadoSefip r = GeradorSefip(banco()).gerar(opcoes(mes));
        ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
        const auto t = trabalhadores(linhasCrLf(lerArquivo(arquivo())));
        db::Query q(banco());
        q.setSql(porMes);
        q.bind(QStringLiteral("m"), Competencia(mes, 2021).mmaaaa()).bind(QStringLiteral("ug"), kUgTeste);
        q.open();
        EXPECT_EQ(int(t.size()), q.recordCount());
        for (; !q.eof(); q.next()) {
            const auto it = t.find(q.field(0).asString().trimmed());
            ASSERT_NE(it, t.end()) << q.field(0).asString().toStdString();
            EXPECT_EQ(it->second.valor(QStringLiteral("Remuneracao"))->cents(),
                      q.field(1).asCurrency().cents(Rounding::HalfAwayFromZero));
        }
        registros += int(t.size());
    }
    EXPECT_GE(registros, 2);
}

// The small generated year as the generator writes it, none of the
// registry's SEFIP data typed (the other tests' fixture types its own): a
// month of providers writes its file, the unit declaring itself as a city
// does: its own CNPJ delivering the file, the FPAS 582 of public
// administration and a RAT of 2 % ("20").
TEST(SefipAnoGeradoComoVem, AMonthOfProvidersWritesItsFileFromTheUnitsOwnRegistry)
{
    TempProgramFolder pasta;
    abrirAnoGerado(BancoAno(), pasta.path() + QStringLiteral("ano-como-vem.fdb"),
                   gerador::ParametrosGeracao::pequeno(7));
    struct Desligar {
        ~Desligar() { BancoAno().disconnect(); }
    } desligar;
    const QList<int> meses = mesesComBase(BancoAno(), 1);
    ASSERT_EQ(meses.size(), 1) << "the generated year has no month of service payments with an INSS base";
    QTemporaryDir saida;
    OpcoesSefip o;
    o.competencia = Competencia(meses.front(), 2021);
    o.undGestora = kUgTeste;
    o.pasta = saida.path();
    // The first code the window offers.
    o.codigoRecolhimento = GeradorSefip(BancoAno()).codigosRecolhimento().value(0).left(3);
    const ResultadoSefip r = GeradorSefip(BancoAno()).gerar(o);
    ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
    const QStringList linhas = linhasCrLf(lerArquivo(r.arquivo));
    ASSERT_GE(linhas.size(), 4);
    const QString cnpj =
        BancoAno()
            .value(QStringLiteral("select CNPJ from TBEMPRESA where UND_GESTORA = :ug"), {{"ug", kUgTeste}})
            .asString();
    EXPECT_EQ(lerRegistro(kSefipRegistro00, linhas[0]).texto(QStringLiteral("InscricaoResp")), cnpj);
    const RegistroLido empresa = lerRegistro(kSefipRegistro10, linhas[1]);
    EXPECT_EQ(empresa.texto(QStringLiteral("Fpas")), QStringLiteral("582"));
    EXPECT_EQ(empresa.numero(QStringLiteral("AliquotaRat")), 20);
    EXPECT_GE(r.trabalhadores, 1);
}

} // namespace tavrin::test
