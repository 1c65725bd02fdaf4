// Rows the windows refuse to save, brought by a month's set: the import
// refuses each before deleting anything, by the same rules and messages,
// with or without the record of the export.
#include "RegrasImportacaoTeste.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "execution/Decreto.h"
#include "execution/Empenho.h"
#include "execution/Liquidacao.h"
#include "execution/RegrasExecucao.h"
#include "execution/RestosAPagar.h"
#include "execution/TabelaRegrasGravacao.h"
#include "treasury/RestosAPagarCaixa.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace tavrin;

namespace {

class RegrasGravacaoImportacao : public test::RegrasImportacaoTeste {};

const QString kFevereiro = u"022021"_s;

bool decretoComOrigem(const QStringList& c)
{
    const QString tipo = test::RegrasImportacaoTeste::campo(c, u"DECRETO"_s, "TIPO");
    return tipo == u"S" || tipo == u"E";
}

TEST_F(RegrasGravacaoImportacao, DecreesTheDecreeWindowRefusesAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-decretos.fdb"_s);
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a decree of -10,00", u"DECRETO"_s, "VALOR", u"-10,00"_s, kMsgTodosCampos, {}, {}, kFevereiro},
        {"a decree of 0,00", u"DECRETO"_s, "VALOR", u"0,00"_s, kMsgTodosCampos, {}, {}, kFevereiro},
        {"a decree whose value is not its cover",
         u"DECRETO"_s,
         "VALOR",
         u"123456,78"_s,
         kMsgOrigemIncorreta,
         decretoComOrigem,
         {},
         kFevereiro},
        {"a decree of law 9999999 (seven digits)",
         u"DECRETO"_s,
         "LEI",
         u"9999999"_s,
         kMsgTodosCampos,
         {},
         {},
         kFevereiro},
        {"a decree of no law", u"DECRETO"_s, "LEI", QString(), kMsgLeiNaoInformada, {}, {}, kFevereiro},
        {"a decree of law 99999999, not registered",
         u"DECRETO"_s,
         "LEI",
         u"99999999"_s,
         regras::kMsgLeiDecretoNaoCadastrada,
         {},
         {},
         kFevereiro},
        {"a decree numbered 0000", u"DECRETO"_s, "NUMERO", u"0000"_s, kMsgNumeroDecretoZero, {}, {}, kFevereiro},
        {"a decree of TIPO Q", u"DECRETO"_s, "TIPO", u"Q"_s, regras::kMsgTipoDecretoInvalido, {}, {}, kFevereiro},
        {"a reallocation of -10,00", u"REMANEJAMENTO"_s, "VALOR", u"-10,00"_s, kMsgTodosCampos},
    };
    conferirCasos(b, casos);
}

bool doElemento30(const QStringList& c)
{
    return test::RegrasImportacaoTeste::campo(c, u"EMPENHO"_s, "NDESP").mid(4, 2) == u"30";
}

// A liquidation dated before the month's last day, so that an invoice of
// that day comes after it.
std::function<bool(const QStringList&)> antesDoFimDoMes(const QString& arquivo)
{
    return [arquivo](const QStringList& c) {
        const QDate data = QDate::fromString(test::RegrasImportacaoTeste::campo(c, arquivo, "DATA"), u"dd/MM/yyyy"_s);
        return data.isValid() && data.day() < data.daysInMonth();
    };
}

// An invoice on the last day of the liquidation's month.
std::function<void(QStringList&)> notaNoFimDoMes(const QString& arquivo)
{
    return [arquivo](QStringList& c) {
        const QDate data = QDate::fromString(test::RegrasImportacaoTeste::campo(c, arquivo, "DATA"), u"dd/MM/yyyy"_s);
        c[test::RegrasImportacaoTeste::indiceCampo(arquivo, "DATANF")] =
            QDate(data.year(), data.month(), data.daysInMonth()).toString(u"dd/MM/yyyy"_s);
    };
}

TEST_F(RegrasGravacaoImportacao, CommitmentsAndTheirMovementsTheWindowsRefuseAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-empenhos.fdb"_s);
    const QString liquidacao = u"LIQUIDACAO"_s;
    const QString liquidacaoRP = u"LIQUIDACAORP"_s;
    // The invoice date the case writes is read from the line it changes:
    // the last day of the liquidation's month.
    const auto fimDoMes = [&](const QString& arquivo) {
        const QString comp = mesComLinha(b, {"", arquivo, "DATA", {}, {}, antesDoFimDoMes(arquivo)});
        for (const QStringList& l : linhasArquivo(conjuntoExportado(b, comp), arquivo, comp))
            if (antesDoFimDoMes(arquivo)(l)) {
                QStringList c = l;
                notaNoFimDoMes(arquivo)(c);
                return campo(c, arquivo, "DATANF");
            }
        return QString();
    };
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a commitment of 0,00", u"EMPENHO"_s, "VALOR", u"0,00"_s, regra_empenho::kValorZero},
        {"a liquidation of 0,00", liquidacao, "VALOR", u"0,00"_s, kMsgInformacoesInvalidas},
        {"a commitment of sub-element 987 (not one of element 30's)", u"EMPENHO"_s, "SUBELEMENTO", u"987"_s,
         regra_empenho::kSubelemento, doElemento30},
        {"a commitment of no history", u"EMPENHO"_s, "HISTORICO", QString(), regra_empenho::kHistorico},
        {"a commitment of TPEMPENHO 7", u"EMPENHO"_s, "TPEMPENHO", u"7"_s, regras::kMsgTipoEmpenhoInvalido},
        {"a commitment of TPCREDOR 9", u"EMPENHO"_s, "TPCREDOR", u"9"_s, regras::kMsgTipoCredorInvalido},
        {"an annulment of LIQUIDADO X", u"ESTORNOEMP"_s, "LIQUIDADO", u"X"_s, regras::kMsgLiquidadoAnulacaoInvalido},
        {"a liquidation whose invoice is after it", liquidacao, "DATANF", fimDoMes(liquidacao),
         kMsgNotaDepoisLiquidacao, antesDoFimDoMes(liquidacao)},
        {"a liquidation of an invoice of 2010", liquidacao, "DATANF", u"15/06/2010"_s, kMsgNotaAnoMinimo + u"2016"_s},
        {"a liquidation of parcel 0", liquidacao, "PARCELA", u"0"_s, kMsgInformacoesInvalidas},
        {"a restos liquidation whose invoice is after it", liquidacaoRP, "DATANF", fimDoMes(liquidacaoRP),
         kMsgNotaAposLiquidacaoRP, antesDoFimDoMes(liquidacaoRP)},
        {"a resto of sub-element 987", u"RESTOSAPG"_s, "SUBELEMENTO", u"987"_s,
         kMsgSubelementoNaoCadastradoRP.arg(u"987"_s),
         [](const QStringList& c) { return campo(c, u"RESTOSAPG"_s, "NDESP").mid(4, 2) == u"30"; }},
        {"a resto of VALOR_EMP -10,00", u"RESTOSAPG"_s, "VALOR_EMP", u"-10,00"_s, kMsgEmpenhadoMaiorZero},
        {"a resto whose processed part passes it", u"RESTOSAPG"_s, "VALOR_RP_P", u"9999999,00"_s,
         regras::kMsgProcessadoMaiorResto},
    };
    conferirCasos(b, casos);
}

// What the windows store, the rules let in: a December liquidation of a
// November invoice (the window only warns of an invoice before the month).
TEST_F(RegrasGravacaoImportacao, AnInvoiceOfTheMonthBeforeIsStored)
{
    db::Database b;
    abrirAno(b, u"ano-nota-novembro.fdb"_s);
    const QString origem = conjuntoExportado(b, kDezembro);
    const QString pasta = pasta_->filePath(u"nota-novembro"_s);
    copiarConjunto(origem, pasta, kDezembro);
    auto linhas = linhasArquivo(pasta, u"LIQUIDACAO"_s, kDezembro);
    ASSERT_FALSE(linhas.empty()) << "dezembro sem liquidação";
    linhas.front()[indiceCampo(u"LIQUIDACAO"_s, "DATANF")] = u"30/11/2021"_s;
    const QString empenho = campo(linhas.front(), u"LIQUIDACAO"_s, "EMPENHO");
    const QString parcela = campo(linhas.front(), u"LIQUIDACAO"_s, "PARCELA");
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(u"LIQUIDACAO"_s, kDezembro)), linhas);
    const Resultado r = importar(b, kDezembro, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ConcluidaSemConferencia)
        << r.log.join(u'\n').toStdString();
    EXPECT_EQ(b.value(u"select DATANF from TBLIQUIDACAO where EMPENHO = :e and PARCELA = :p"_s,
                      {{u"e"_s, empenho.toLongLong()}, {u"p"_s, parcela.toLongLong()}})
                  .asDate(),
              QDate(2021, 11, 30));
}

// Tests and logs name a rule by its name: two rules of one name, written
// by two areas, would be taken for one.
TEST(TabelaRegrasGravacao, EachRuleHasANameOfItsOwn)
{
    QSet<QString> nomes;
    for (const regras::RegraGravacao& r : regras::tabelaRegrasGravacao()) {
        EXPECT_FALSE(r.tabela.isEmpty()) << r.nome.toStdString();
        EXPECT_TRUE(r.conferir) << r.nome.toStdString();
        EXPECT_FALSE(nomes.contains(r.nome)) << r.nome.toStdString();
        nomes.insert(r.nome);
    }
}

class ConjuntoImportacao : public test::RegrasImportacaoTeste {};

// A liquidation reversal made 900.000,00: the refusal names the reversal's
// own line, and says the reversals pass the liquidations (not that the
// payments pass what is left liquidated). Every table as it was.
TEST_F(ConjuntoImportacao, AReversalAboveItsLiquidationIsNamedByItsLine)
{
    db::Database b;
    abrirAno(b, u"ano-estorno.fdb"_s);
    const auto antes = test::resumoTabelasBanco(b);
    const test::CasoRegraImportacao estorno{"", u"ESTORNOLIQUIDACAO"_s, "VALOR"};
    const QString comp = mesComLinha(b, estorno);
    ASSERT_FALSE(comp.isEmpty()) << "nenhum estorno de liquidação no ano";
    const QString pasta = pasta_->filePath(u"estorno"_s);
    copiarConjunto(conjuntoExportado(b, comp), pasta, comp);
    auto linhas = linhasArquivo(pasta, estorno.arquivo, comp);
    const QString antigo = campo(linhas.front(), estorno.arquivo, "VALOR");
    const qint64 nemp = campo(linhas.front(), estorno.arquivo, "EMPENHO").toLongLong();
    linhas.front()[indiceCampo(estorno.arquivo, "VALOR")] = u"900000,00"_s;
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(estorno.arquivo, comp)), linhas);
    const auto soma = [&](const char* tabela) {
        return b
            .value(u"select coalesce(sum(VALOR), 0) from %1 where EMPENHO = :n"_s.arg(QLatin1StringView(tabela)),
                   {{u"n"_s, nemp}})
            .asCurrency();
    };
    const Currency liquidado = soma("TBLIQUIDACAO") - (soma("TBESTORNOLIQ") - intercambio::lerValorIntercambio(antigo) +
                                                       Currency::fromUnits(900000));
    const Resultado r = importar(b, comp, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::SaldosRecusados) << r.log.join(u'\n').toStdString();
    const QString esperada = u"Arquivo %1, linha 1: o empenho %2 fica com %3 liquidado (descontados os estornos): os "
                             u"estornos de liquidação passam das liquidações"_s.arg(nomeArquivo(estorno.arquivo, comp))
                                 .arg(nemp)
                                 .arg(liquidado.format());
    EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
}

// A record of the export listing a file the folder lacks: refused naming it,
// every table as it was.
TEST_F(ConjuntoImportacao, ARecordListingAFileTheFolderLacksIsRefused)
{
    db::Database b;
    abrirAno(b, u"ano-registro.fdb"_s);
    const auto antes = test::resumoTabelasBanco(b);
    const QString pasta = pasta_->filePath(u"registro"_s);
    copiarConjunto(conjuntoExportado(b, kDezembro), pasta, kDezembro);
    const QString sumido = nomeArquivo(u"OBRASNOVAS"_s, kDezembro);
    test::gravarArquivoIntercambioTeste(QDir(pasta).filePath(sumido), "1|\r\n");
    test::gravarConferenciaTeste(pasta, kUnidade, kDezembro);
    ASSERT_TRUE(QFile::remove(QDir(pasta).filePath(sumido)));
    const Resultado r = importar(b, kDezembro, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ArquivosRecusados) << r.log.join(u'\n').toStdString();
    const QString esperada = u"Arquivo %1: o registro da exportação traz o arquivo %2, que não está na pasta"_s.arg(
        nomeArquivo(intercambio::kArquivoConferencia, kDezembro), sumido);
    EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
}

// January brings a revenue account whose code the year lacks: the import
// registers the code and says so under the account's line. The restos a
// pagar of January keep what their file does not carry (CO).
TEST_F(ConjuntoImportacao, ARevenueCodeTheJanuaryImportRegistersIsLogged)
{
    db::Database b;
    abrirAno(b, u"ano-receita.fdb"_s);
    const QString janeiro = u"012021"_s;
    const QString origem = conjuntoExportado(b, janeiro);
    // January alone in the year, as the import of January finds it.
    b.atomically([&](db::Transaction& t) {
        for (int mes = 12; mes >= 2; --mes)
            intercambio::excluirDadosCompetencia(b, t, u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s);
    });
    const QString pasta = pasta_->filePath(u"receita"_s);
    copiarConjunto(origem, pasta, janeiro);
    // A revenue account of the unit's given a code no year registers.
    const QString codigo = u"1999999901"_s;
    ASSERT_EQ(b.value(u"select count(*) from TBRECEITA where CODIGO = :c"_s, {{u"c"_s, codigo}}).asInteger(), 0);
    // One no receipt of January collects: a receipt's account is the one
    // of its code.
    QSet<QString> arrecadam;
    for (const QStringList& l : linhasArquivo(pasta, u"CAIXA"_s, janeiro))
        arrecadam.insert(campo(l, u"CAIXA"_s, "CHAVE").toInt() == 0
                             ? QString()
                             : QString::number(campo(l, u"CAIXA"_s, "CHAVE").toInt()));
    auto linhas = linhasArquivo(pasta, u"PCONTAS"_s, janeiro);
    int numero = 0;
    QString conta;
    for (std::size_t i = 0; i < linhas.size() && numero == 0; ++i)
        if (campo(linhas[i], u"PCONTAS"_s, "TIPOCONTA") == u"2" &&
            campo(linhas[i], u"PCONTAS"_s, "NREC").size() == 10 &&
            !arrecadam.contains(QString::number(campo(linhas[i], u"PCONTAS"_s, "CODIGO").toInt()))) {
            linhas[i][indiceCampo(u"PCONTAS"_s, "NREC")] = codigo;
            conta = campo(linhas[i], u"PCONTAS"_s, "CODIGO");
            numero = static_cast<int>(i) + 1;
        }
    ASSERT_GT(numero, 0) << "janeiro sem conta de receita";
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(u"PCONTAS"_s, janeiro)), linhas);
    const auto restos = [&b] {
        db::Query q(b);
        q.setSql(u"select NEMP, ANO, CO from TBRESTOSAPG where MMAA = '012021' order by NEMP, ANO"_s);
        q.open();
        QStringList r;
        for (const auto& l : q.rows())
            r << l[0].asString() + u'|' + l[1].asString() + u'|' + (l[2].isNull() ? u"<nulo>"_s : l[2].asString());
        return r;
    };
    const QStringList restosAntes = restos();
    ASSERT_FALSE(restosAntes.isEmpty()) << "janeiro sem restos a pagar";
    const Resultado r = importar(b, janeiro, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ConcluidaSemConferencia)
        << r.log.join(u'\n').toStdString();
    const QString esperada =
        u"Arquivo %1, linha %2: o código de receita %3, que a conta %4 arrecada, não existia no exercício: foi "
        u"cadastrado, com a previsão da unidade gestora na fonte 001"_s.arg(nomeArquivo(u"PCONTAS"_s, janeiro))
            .arg(numero)
            .arg(codigo, conta);
    EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    EXPECT_EQ(b.value(u"select count(*) from TBRECEITA where CODIGO = :c"_s, {{u"c"_s, codigo}}).asInteger(), 1);
    EXPECT_EQ(restos(), restosAntes);
}

} // namespace
