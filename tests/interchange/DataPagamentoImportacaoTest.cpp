// A month's payment against the day its commitment was liquidated: the
// payment window pays only what is liquidated on the payment's date, so a
// payment of the day before its liquidation is refused, and one of the same
// day or after is stored.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

const QString kUnidade = u"201001"_s;
const QString kDezembro = u"122021"_s;

struct Resultado {
    ResultadoImportacao resultado;
    QStringList log;
};

// December's import from `pasta`, answering yes to starting it and to a set
// without the record of its export.
Resultado importar(db::Database& b, const QString& pasta, const QString& pastaPrograma)
{
    ctx().CompetenciaAtual = kDezembro;
    ContextoRotinas contexto;
    contexto.competencia = kDezembro;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = pastaPrograma;
    const OpcoesImportacao opcoes{pasta, kDezembro, kUnidade};
    test::ScriptedInteraction interacao;
    interacao.yes().yes();
    Resultado r;
    const auto linha = [&r](const QString& l) { r.log << l; };
    const auto leitores = leitoresArquivosImportacao(b, {opcoes, ModoImportacao::Competencia, u"00000000191"_s}, linha);
    r.resultado = importarCompetencia(b, contexto, opcoes, {[&r] { r.log.clear(); }, linha}, leitores,
                                      [](const QString&) { return ResultadoBackup::Realizado; });
    return r;
}

TEST(DataPagamentoImportacao, APaymentOnTheDayOfItsLiquidationIsStoredTheDayBeforeIsRefused)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ctx().UnidadeGestora = kUnidade;
    ctx().CpfOperador = u"00000000191"_s;
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    db::Database b;
    test::abrirAnoGerado(b, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    // A December payment with nothing withheld, the only one of a commitment
    // liquidated once in the year, in December after its 1st, before its
    // 31st and after the day of the commitment, with no reversal of either:
    // its number, commitment, gross and the day of the liquidation.
    db::Query q(b);
    q.setSql(u"select first 1 p.CODIGO, p.NEMP, p.VL_EMP, l.DATA from TBCAIXA p join TBLIQUIDACAO l on l.EMPENHO = "
             u"p.NEMP join TBEMPENHO e on e.NEMP = p.NEMP where e.DATA < l.DATA and p.MMAA = '122021' and p.RD = 2 and "
             u"p.OE = 1 and p.TPLANCAMENTO = 1 and p.VALOR = p.VL_EMP "
             u"and l.DATA between '2021-12-02' and '2021-12-30' and "
             u"(select count(*) from TBLIQUIDACAO x where x.EMPENHO = p.NEMP) = 1 and "
             u"not exists (select 1 from TBESTORNOLIQ x where x.EMPENHO = p.NEMP) and "
             u"not exists (select 1 from TBCAIXA x where x.NEMP = p.NEMP and x.TPLANCAMENTO <> 1) and "
             u"not exists (select 1 from TBCAIXA x where x.CODIGO = p.CODIGO and x.RD = 1) and "
             u"not exists (select 1 from TBCAIXA x where x.NEMP = p.NEMP and x.RD = 2 and x.CODIGO <> p.CODIGO) "
             u"order by p.CODIGO"_s);
    q.open();
    ASSERT_FALSE(q.eof()) << "dezembro sem pagamento de empenho liquidado uma vez em dezembro";
    const qint64 codigo = q.field(0).asInteger(), nemp = q.field(1).asInteger();
    const Currency bruto = q.field(2).asCurrency();
    const QDate liquidacao = q.field(3).asDate();
    q.close();

    const QString origem = pasta.filePath(kDezembro);
    ASSERT_TRUE(QDir().mkpath(origem));
    SaidaExportacao saida;
    saida.linha = [](const QString&) {};
    exportarCompetencia(b, {origem, kDezembro, kUnidade, false}, saida);
    // Without the record of the export, as a set a person changed.
    ASSERT_TRUE(QFile::remove(QDir(origem).filePath(nomeArquivoIntercambio(kUnidade, kArquivoConferencia, kDezembro))));
    const QString caixa = QDir(origem).filePath(nomeArquivoIntercambio(kUnidade, u"CAIXA"_s, kDezembro));
    const TabelaIntercambio& tabela = tabelaIntercambio(u"CAIXA"_s);
    const qsizetype campoCodigo = test::campoIntercambioTeste(tabela, "CODIGO");
    const qsizetype campoData = test::campoIntercambioTeste(tabela, "DATAMOV");
    const std::vector<QStringList> linhas = test::camposArquivoIntercambioTeste(caixa, tabela);

    const struct {
        int dias; // from the liquidation's day
        bool grava;
    } casos[] = {{-1, false}, {0, true}, {1, true}};
    for (const auto& c : casos) {
        const QDate dia = liquidacao.addDays(c.dias);
        const QString texto = dia.toString(u"dd/MM/yyyy"_s);
        SCOPED_TRACE(texto.toStdString());
        std::vector<QStringList> mudadas = linhas;
        int mudou = 0;
        for (QStringList& l : mudadas)
            if (l[campoCodigo].toLongLong() == codigo) {
                l[campoData] = texto;
                ++mudou;
            }
        ASSERT_EQ(mudou, 1);
        test::gravarCamposIntercambioTeste(caixa, mudadas);
        const Resultado r = importar(b, origem, pasta.path() + u"/"_s);
        if (c.grava) {
            EXPECT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
            EXPECT_EQ(b.value(u"select DATAMOV from TBCAIXA where NEMP = :n and RD = 2"_s, {{u"n"_s, nemp}}).asDate(),
                      dia);
        } else {
            EXPECT_EQ(r.resultado, ResultadoImportacao::SaldosRecusados) << r.log.join(u'\n').toStdString();
            const QString esperada =
                u"o empenho %1 fica, com o pagamento de %2 de %3, com %3 pago (descontados os estornos), mais que os "
                u"0,00 liquidados até essa data, e a janela de pagamento só paga o que está liquidado na data do "
                u"pagamento"_s.arg(nemp)
                    .arg(texto)
                    .arg(bruto.format());
            // The refusal names the payment's own row of the cash file.
            const bool nomeada = std::any_of(r.log.begin(), r.log.end(), [&](const QString& l) {
                return l.startsWith(u"Arquivo "_s) && l.contains(u"CAIXA"_s) && l.contains(u", linha "_s) &&
                       l.endsWith(u": "_s + esperada);
            });
            EXPECT_TRUE(nomeada) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
        }
    }
}

} // namespace
