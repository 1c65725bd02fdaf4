// Cash rows and registry rows the windows refuse to save, brought by a
// month's set: the import refuses each before deleting anything, by the
// same rules and messages, with or without the record of the export.
#include "RegrasImportacaoTeste.h"
#include "core/Mensagens.h"
#include "db/Column.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "registries/CadastroFornecedor.h"
#include "registries/CadastroLicitacao.h"
#include "registries/CadastroObra.h"
#include "registries/PlanoContas.h"
#include "registries/RegrasCadastros.h"
#include "shell/OfertaCodigos.h"
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/LancamentoContabil.h"
#include "treasury/RegrasConciliacao.h"
#include "treasury/RegrasTesouraria.h"
#include "treasury/Transferencia.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace tavrin;

namespace {

class RegrasCaixaCadastrosImportacao : public test::RegrasImportacaoTeste {};

const QString kCaixa = u"CAIXA"_s;

QString campoCaixa(const QStringList& c, const char* nome)
{
    return test::RegrasImportacaoTeste::campo(c, kCaixa, nome);
}

bool pagamento(const QStringList& c)
{
    return campoCaixa(c, "RD").toInt() == 2 && campoCaixa(c, "OE").toInt() == 1 &&
           campoCaixa(c, "TPLANCAMENTO").toInt() == 1;
}

// An account code as the refusal shows it.
QString codigoConta(int codigo)
{
    return QString::number(codigo);
}

int primeiraConta(db::Database& b, const QString& onde)
{
    return int(b.value(u"select first 1 CODIGO from TBPCONTAS where %1 order by CODIGO"_s.arg(onde)).asInteger());
}

TEST_F(RegrasCaixaCadastrosImportacao, CashRowsTheTreasuryWindowsRefuseAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-caixa.fdb"_s);
    // A payment's commitment is of its organ's work group; the banks of
    // another group, and a revenue account, are no account it leaves.
    const int receita = primeiraConta(b, u"TIPOCONTA = '2'"_s);
    ASSERT_GT(receita, 0);
    const int grupo = int(
        b.value(
             u"select first 1 o.GRUPO_CONT from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP join TBORGAO o on "
             u"o.CODIGO = e.ORGAO where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.MMAA = :m order by c.ID"_s,
             {{u"m"_s, kDezembro}})
            .asInteger());
    const int bancoDeOutroGrupo = primeiraConta(b, u"TIPOCONTA = '1' and GRUPO_CONTA is distinct from %1"_s.arg(grupo));
    ASSERT_GT(bancoDeOutroGrupo, 0) << "um só grupo de trabalho no ano";
    const int bancoDaCamara = primeiraConta(b, u"TIPOCONTA = '1' and GRUPOPCASP starting with '1'"_s);
    ASSERT_GT(bancoDaCamara, 0) << "a câmara sem conta bancária";
    const QSet<int> concedidas = [&] {
        QSet<int> s;
        db::Query q(b);
        q.setSql(u"select CODIGO from TBPCONTAS where TRANSFERENCIA = 1 and CONTABIL_PCASP starting with '35'"_s);
        q.open();
        for (; !q.eof(); q.next())
            s.insert(q.field(0).asInt());
        return s;
    }();
    const auto doGrupo = [grupo](const QStringList& c) {
        return pagamento(c) && campoCaixa(c, "NEMP").toLongLong() / 1000000 == grupo;
    };
    const auto comNota = [](const QStringList& c) { return pagamento(c) && !campoCaixa(c, "DATANF").isEmpty(); };
    // A transfer of December out of a bank: the import has no session's
    // group, and the transfer keeps to the group of that first bank.
    QStringList transferida;
    int grupoTransferencia = 0;
    for (const QStringList& c : linhasArquivo(conjuntoExportado(b, kDezembro), kCaixa, kDezembro)) {
        if (campoCaixa(c, "RD").toInt() != 3 || campoCaixa(c, "TPLANCAMENTO").toInt() != 1)
            continue;
        const auto g = b.value(u"select GRUPO_CONTA from TBPCONTAS where CODIGO = :c and TIPOCONTA = '1'"_s,
                               {{u"c"_s, campoCaixa(c, "CODCONTA").toInt()}});
        if (!g.isNull()) {
            transferida = c;
            grupoTransferencia = int(g.asInteger());
            break;
        }
    }
    ASSERT_FALSE(transferida.isEmpty()) << "dezembro sem transferência de conta bancária";
    const int bancoForaDaTransferencia =
        primeiraConta(b, u"TIPOCONTA = '1' and GRUPO_CONTA is distinct from %1"_s.arg(grupoTransferencia));
    ASSERT_GT(bancoForaDaTransferencia, 0) << "um só grupo de trabalho no ano";
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a payment out of a revenue account",
         kCaixa,
         "CODCONTA",
         codigoConta(receita),
         kMsgContaNaoBancaria.arg(receita),
         pagamento,
         {},
         kDezembro},
        {"a payment out of another work group's bank",
         kCaixa,
         "CODCONTA",
         codigoConta(bancoDeOutroGrupo),
         kMsgBancoOutroGrupo.arg(bancoDeOutroGrupo).arg(grupo),
         doGrupo,
         {},
         kDezembro},
        {"a transfer into a bank of another work group than its first bank's",
         kCaixa,
         "CHAVE",
         codigoConta(bancoForaDaTransferencia),
         kMsgTransferenciaBancoOutroGrupo.arg(bancoForaDaTransferencia).arg(grupoTransferencia),
         [transferida](const QStringList& c) { return c == transferida; },
         {},
         kDezembro},
        {"the executive's twelfth out of the chamber's bank", kCaixa, "CODCONTA", codigoConta(bancoDaCamara),
         kMsgDuodecimoBancoCamara.arg(bancoDaCamara),
         [&](const QStringList& c) {
             return campoCaixa(c, "RD").toInt() == 3 && concedidas.contains(campoCaixa(c, "CHAVE").toInt());
         }},
        {"a payment of TPLANCAMENTO 9",
         kCaixa,
         "TPLANCAMENTO",
         u"9"_s,
         kMsgTipoLancamentoCaixa.arg(9),
         pagamento,
         {},
         kDezembro},
        {"a payment of RETENCAO X",
         kCaixa,
         "RETENCAO",
         u"X"_s,
         kMsgRetencaoCaixa.arg(u"X"_s),
         pagamento,
         {},
         kDezembro},
        {"an invoice dated after the month",
         kCaixa,
         "DATANF",
         u"01/01/2022"_s,
         kMsgNotaAposCompetencia,
         comNota,
         {},
         kDezembro},
        {"an invoice of 1999", kCaixa, "DATANF", u"31/12/1999"_s, kMsgAnoNotaInvalido, comNota, {}, kDezembro},
        {"a payment history PAGTO",
         kCaixa,
         "HISTORICO",
         u"PAGTO"_s,
         kMsgHistoricoPagamentoCurto,
         pagamento,
         {},
         kDezembro},
    };
    conferirCasos(b, casos);
}

int numeroCaixa(const QStringList& c, const char* nome)
{
    return campoCaixa(c, nome).toInt();
}

// A budget receipt of the receipt window (no payment's withholding).
bool receitaDaJanela(const QStringList& c)
{
    return numeroCaixa(c, "RD") == 1 && numeroCaixa(c, "OE") == 1 && numeroCaixa(c, "TPLANCAMENTO") == 1 &&
           campoCaixa(c, "RETENCAO") != u"S" && campoCaixa(c, "NEMP").isEmpty() && campoCaixa(c, "NEMP_RP").isEmpty();
}

bool despesaExtra(const QStringList& c)
{
    return numeroCaixa(c, "RD") == 2 && numeroCaixa(c, "OE") == 2 && numeroCaixa(c, "TPLANCAMENTO") == 1 &&
           campoCaixa(c, "NEMP_RP").isEmpty();
}

bool transferencia(const QStringList& c)
{
    return numeroCaixa(c, "RD") == 3 && numeroCaixa(c, "TPLANCAMENTO") == 1;
}

// A payment's withholding entered as an extra-budget receipt.
bool retencaoExtra(const QStringList& c)
{
    return numeroCaixa(c, "RD") == 1 && numeroCaixa(c, "OE") == 2 && campoCaixa(c, "RETENCAO") == u"S" &&
           !campoCaixa(c, "NEMP").isEmpty();
}

bool pagamentoRestos(const QStringList& c)
{
    return numeroCaixa(c, "RD") == 2 && numeroCaixa(c, "OE") == 2 && numeroCaixa(c, "TPLANCAMENTO") == 1 &&
           !campoCaixa(c, "NEMP_RP").isEmpty();
}

bool estornoPagamento(const QStringList& c)
{
    return numeroCaixa(c, "RD") == 2 && numeroCaixa(c, "OE") == 1 && numeroCaixa(c, "TPLANCAMENTO") == 2;
}

// Neither a cheque nor a debit document.
void semCheque(QStringList& c)
{
    c[test::RegrasImportacaoTeste::indiceCampo(kCaixa, "CHEQUE")].clear();
}

// The refusal of a field of the receipt and expense windows left empty.
QString campoVazio(const QString& legenda)
{
    return msgCampoRecusado(legenda, kMsgCampoObrigatorio);
}

class RegrasCaixaImportacao : public test::RegrasImportacaoTeste {
public:
    // The first line of the competência's cash file that `escolher` picks,
    // as the year exports it.
    static QStringList linhaCaixa(db::Database& b, const QString& comp,
                                  const std::function<bool(const QStringList&)>& escolher)
    {
        for (const QStringList& l : linhasArquivo(conjuntoExportado(b, comp), kCaixa, comp))
            if (escolher(l))
                return l;
        return {};
    }

    static QString texto(db::Database& b, const QString& sql, const db::Params& p = {})
    {
        return b.value(sql, p).asString().trimmed();
    }

    // The months after `comp` and `comp` itself deleted, the latest first:
    // the year as the import of `comp` finds it when the months are brought
    // in order (a later month names the rows of an earlier one). The set of
    // `comp` is exported before.
    static void somenteAteAntesDe(db::Database& b, const QString& comp)
    {
        conjuntoExportado(b, comp);
        b.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= comp.left(2).toInt(); --mes)
                intercambio::excluirDadosCompetencia(b, t, u"%1"_s.arg(mes, 2, 10, QLatin1Char('0')) + comp.mid(2));
        });
    }
};

// Each rule of a cash row the treasury windows hold: the receipt's, the
// extra-budget expense's, the transfer's and the payment's, as December's
// set brings the row.
TEST_F(RegrasCaixaImportacao, CashRowsBreakingTheTreasuryRulesAreRefusedWithTheWindowsWords)
{
    db::Database b;
    abrirAno(b, u"ano-regras-caixa.fdb"_s);
    const QStringList receita = linhaCaixa(b, kDezembro, receitaDaJanela);
    ASSERT_FALSE(receita.isEmpty()) << "dezembro sem receita orçamentária";
    // A fonte the receipt's bank does not hold, that December's rows take
    // with no detail of its own.
    const QString fonteAlheia =
        texto(b,
              u"select first 1 f.CODIGO from TBFONTE f where not exists (select 1 from TBTPPAGO t where t.PCONTAS = "
              u":c and t.TPPAGO = f.CODIGO and t.ATIVA = 'S') and f.CODIGO in (select TPPAGO from TBCAIXA where "
              u"MMAA = :m and DETALHE_FT = '0000') order by f.CODIGO"_s,
              {{u"c"_s, campoCaixa(receita, "CODCONTA").toInt()}, {u"m"_s, kDezembro}});
    ASSERT_FALSE(fonteAlheia.isEmpty()) << "a conta da receita tem todas as fontes do mês";
    // A revenue account of another code than the receipt's.
    const QString outraConta =
        texto(b, u"select first 1 CODIGO from TBPCONTAS where TIPOCONTA = '2' and NREC <> :r order by CODIGO"_s,
              {{u"r"_s, campoCaixa(receita, "CODRECEITA")}});
    ASSERT_FALSE(outraConta.isEmpty());
    // A payment of December of a commitment paid before, and the first
    // parcel paid then.
    const QString pago =
        texto(b,
              u"select first 1 c.NEMP from TBCAIXA c where c.MMAA = :m and c.RD = 2 and c.OE = 1 and "
              u"c.TPLANCAMENTO = 1 and exists (select 1 from TBCAIXA x where x.NEMP = c.NEMP and x.RD = 2 and "
              u"x.OE = 1 and x.TPLANCAMENTO = 1 and x.MMAA <> :m) order by c.ID"_s,
              {{u"m"_s, kDezembro}});
    ASSERT_FALSE(pago.isEmpty()) << "dezembro sem pagamento de empenho pago antes";
    const QString parcelaPaga = texto(b,
                                      u"select min(PARCELA) from TBCAIXA where NEMP = :n and RD = 2 and OE = 1 and "
                                      u"TPLANCAMENTO = 1 and MMAA <> :m"_s,
                                      {{u"n"_s, pago.toLongLong()}, {u"m"_s, kDezembro}});
    const auto pagamentoDe = [pago](const QStringList& c) { return pagamento(c) && campoCaixa(c, "NEMP") == pago; };
    std::vector<test::CasoRegraImportacao> casos = {
        {"a receipt without its fonte's detail", kCaixa, "DETALHE_FT", QString(), campoVazio(u"Detalhe Fonte"_s),
         receitaDaJanela},
        {"a receipt of TIPO_LAN_REC 2", kCaixa, "TIPO_LAN_REC", u"2"_s, kMsgInformeTipoLancamentoReceita,
         receitaDaJanela},
        {"a receipt of TIPO_LAN_REC 0", kCaixa, "TIPO_LAN_REC", u"0"_s, kMsgInformeTipoLancamentoReceita,
         receitaDaJanela},
        {"a receipt referring to 012022, after its month", kCaixa, "COMPETENCIA_REF", u"012022"_s,
         kMsgCompetenciaRefMaior, receitaDaJanela},
        {"a receipt referring to month 13", kCaixa, "COMPETENCIA_REF", u"132021"_s, kMsgCompetenciaRefInvalida,
         receitaDaJanela},
        {"a receipt history of five characters", kCaixa, "HISTORICO", u"IPTU."_s, campoVazio(u"Histórico"_s),
         receitaDaJanela},
        {"a receipt of FT_EXERCICIO 0", kCaixa, "FT_EXERCICIO", u"0"_s, campoVazio(u"Tipo da Fonte de Recursos"_s),
         receitaDaJanela},
        {"a receipt of FT_EXERCICIO 3", kCaixa, "FT_EXERCICIO", u"3"_s, campoVazio(u"Tipo da Fonte de Recursos"_s),
         receitaDaJanela},
        {"a receipt without its taxpayer", kCaixa, "FORNECEDOR", QString(), campoVazio(u"Contrib./Org. Rec."_s),
         receitaDaJanela},
        {"a receipt on a fonte its bank does not hold", kCaixa, "TPPAGO", fonteAlheia, campoVazio(u"Fonte Recurso"_s),
         receitaDaJanela},
        {"a receipt posted on another revenue's account", kCaixa, "CHAVE", outraConta, kMsgReceitaSemConta,
         receitaDaJanela},
        {"an extra-budget expense without its creditor", kCaixa, "FORNECEDOR", QString(), campoVazio(u"Contribuinte"_s),
         despesaExtra},
        {"an extra-budget expense without its year of retention", kCaixa, "ANO_REF_EXTRA", QString(),
         u"Informe o ANO em que foi RETIDA essa consignação.\rEx.: \rSe foi no exercício atual: 2021\rSe foi em "
         u"outros exercícios: 2020, 2019..."_s,
         despesaExtra},
        {"an extra-budget expense without its competência of reference", kCaixa, "COMPETENCIA_REF", QString(),
         kMsgInformeCompetenciaRef, despesaExtra},
        {"an extra-budget expense referring to 012022", kCaixa, "COMPETENCIA_REF", u"012022"_s, kMsgCompetenciaRefMaior,
         despesaExtra},
        {"an extra-budget expense referring to 2020, withheld in 2021", kCaixa, "COMPETENCIA_REF", u"122020"_s,
         kMsgCompetenciaRefAnoRetencao, despesaExtra},
        {"an extra-budget expense of neither cheque nor debit", kCaixa, "DOC_DEBAUT", QString(),
         campoVazio(u"Deb.Auto."_s), despesaExtra, semCheque},
        {"a transfer without its creditor", kCaixa, "FORNECEDOR", QString(), kMsgCampoObrigatorio, transferencia},
        {"a transfer of neither cheque nor debit", kCaixa, "DOC_DEBAUT", QString(), kMsgTransferenciaSemDocumento,
         transferencia, semCheque},
        {"a payment of neither cheque nor debit", kCaixa, "DOC_DEBAUT", QString(),
         msgCampoVazioPagamento(u"Cheque ou Deb. Automatico"_s), pagamento, semCheque},
        {"a payment without its creditor", kCaixa, "FORNECEDOR", QString(), msgCampoVazioPagamento(u"Fornecedor"_s),
         pagamento},
        {"a payment of gross 0,00 (and net 0,00)", kCaixa, "VL_EMP", u"0,00"_s,
         msgCampoVazioPagamento(u"Valor Bruto R$"_s), pagamento,
         [](QStringList& c) { c[indiceCampo(kCaixa, "VALOR")] = u"0,00"_s; }},
        {"a payment of a parcel paid in an earlier month", kCaixa, "PARCELA", parcelaPaga, kMsgParcelaJaCadastrada,
         pagamentoDe},
        {"an extra-budget receipt from a commitment's parcel never paid", kCaixa, "PARCELA", u"99"_s,
         u"Você optou pela opção de \"receita extra originada de empenho do exercício de 2021\". Porem o Número do "
         u"Empenho e da Parcela não foi localizado até esta competência.\r\rInforme o número do Empenho e da "
         u"Parcela que esteja Pago!"_s,
         retencaoExtra, [](QStringList& c) { c[indiceCampo(kCaixa, "RETENCAO")] = u"N"_s; }},
    };
    for (auto& c : casos)
        c.competencia = kDezembro;
    conferirCasos(b, casos);
}

// A restos a pagar payment and a payment's reversal (each of the first
// month that has one), each imported into the year as the import of
// the months in order finds it.
TEST_F(RegrasCaixaImportacao, RestosPaymentsAndPaymentReversalsBreakingTheirRulesAreRefused)
{
    {
        db::Database b;
        abrirAno(b, u"ano-restos-caixa.fdb"_s);
        const QString mesRestos =
            texto(b, u"select first 1 MMAA from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1 and NEMP_RP is "
                     u"not null order by DATAMOV"_s);
        ASSERT_FALSE(mesRestos.isEmpty()) << "o ano sem pagamento de restos a pagar";
        const QStringList resto = linhaCaixa(b, mesRestos, pagamentoRestos);
        ASSERT_FALSE(resto.isEmpty()) << mesRestos.toStdString() << " sem pagamento de restos a pagar";
        somenteAteAntesDe(b, mesRestos);
        const QString banco = QString::number(campoCaixa(resto, "CODCONTA").toInt());
        const QString ano = campoCaixa(resto, "ANO_RP");
        // A fonte the bank does not hold, that rows take with no detail of
        // their own, and those it holds.
        const QString fonteAlheia =
            texto(b,
                  u"select first 1 f.CODIGO from TBFONTE f where not exists (select 1 from TBTPPAGO t where "
                  u"t.PCONTAS = :c and t.TPPAGO = f.CODIGO and t.ATIVA = 'S') and f.CODIGO in (select TPPAGO from "
                  u"TBCAIXA where DETALHE_FT = '0000') order by f.CODIGO"_s,
                  {{u"c"_s, banco.toInt()}});
        ASSERT_FALSE(fonteAlheia.isEmpty());
        const QString daConta = texto(b,
                                      u"select list(TPPAGO, ', ') from (select TPPAGO from TBTPPAGO where PCONTAS = "
                                      u":c and ATIVA = 'S' order by TPPAGO)"_s,
                                      {{u"c"_s, banco.toInt()}});
        // The restos accounts of the resto's year, as the refusal offers them.
        QStringList contasRP;
        db::Query q(b);
        q.setSql(u"select CODIGO, DESCRICAO from TBPCONTAS where EXTRAORC in (4, 5) and ANO_RP = :a order by CODIGO"_s);
        q.bind(u"a"_s, ano);
        q.open();
        for (; !q.eof(); q.next())
            contasRP
                << u"%1 - %2"_s.arg(q.field(0).asInt(), 5, 10, QLatin1Char('0')).arg(q.field(1).asString().trimmed());
        ASSERT_FALSE(contasRP.isEmpty());
        const QString nomeBanco =
            u"%1 - %2"_s.arg(banco.toInt(), 5, 10, QLatin1Char('0'))
                .arg(texto(b, u"select DESCRICAO from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, banco.toInt()}}));
        std::vector<test::CasoRegraImportacao> casos = {
            {"a restos payment of neither cheque nor debit", kCaixa, "DOC_DEBAUT", QString(),
             campoVazio(u"Deb. Automatico"_s), pagamentoRestos, semCheque},
            {"a restos payment on a fonte its bank does not hold", kCaixa, "TPPAGO", fonteAlheia,
             u"A Fonte de Recurso %1 não pertence à Conta Bancária %2 (fontes da conta: %3)."_s.arg(fonteAlheia, banco,
                                                                                                    daConta),
             pagamentoRestos},
            {"a restos payment on a liability account that is no restos account", kCaixa, "CHAVE", banco,
             kMsgContaRPNaoRestos.arg(nomeBanco) + u"\r"_s + kMsgContasRPDoAno.arg(ano, contasRP.join(u", "_s)),
             pagamentoRestos},
        };
        for (auto& c : casos)
            c.competencia = mesRestos;
        conferirCasos(b, casos);
    }
    {
        db::Database b;
        abrirAno(b, u"ano-estorno-pagamento.fdb"_s);
        const QString mesEstorno =
            texto(b, u"select first 1 MMAA from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2 "
                     u"order by DATAMOV"_s);
        ASSERT_FALSE(mesEstorno.isEmpty()) << "o ano sem estorno de pagamento";
        ASSERT_FALSE(linhaCaixa(b, mesEstorno, estornoPagamento).isEmpty())
            << mesEstorno.toStdString() << " sem estorno";
        somenteAteAntesDe(b, mesEstorno);
        conferirCasos(
            b, {{"a payment's reversal of neither cheque nor debit", kCaixa, "DOC_DEBAUT", QString(),
                 msgCampoVazioPagamento(u"Cheque ou Deb. Automatico"_s), estornoPagamento, semCheque, mesEstorno}});
    }
}

// A payment, and a withholding of it, of a commitment the same set brings
// (the year holds none of its month: the months from it on deleted, as the
// import of the months in order finds them) keeps to the banks of its
// commitment's organ's work group: the chamber's bank paying another
// group's commitment is refused, in January and in June.
TEST_F(RegrasCaixaImportacao, APaymentOfACommitmentOfItsOwnSetKeepsToItsGroupsBanks)
{
    for (const QString& comp : {u"012021"_s, u"062021"_s}) {
        SCOPED_TRACE(comp.toStdString());
        db::Database b;
        abrirAno(b, u"ano-grupo-%1.fdb"_s.arg(comp));
        const int camara = primeiraConta(b, u"TIPOCONTA = '1' and GRUPOPCASP starting with '1'"_s);
        ASSERT_GT(camara, 0) << "a câmara sem conta bancária";
        const int grupoCamara =
            int(b.value(u"select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, camara}}).asInteger());
        // The month's commitments of the other groups, and each one's group.
        std::map<QString, int> grupos;
        db::Query q(b);
        q.setSql(u"select e.NEMP, o.GRUPO_CONT from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO where e.MMAA = "
                 u":m and o.GRUPO_CONT <> :g"_s);
        q.bind(u"m"_s, comp);
        q.bind(u"g"_s, grupoCamara);
        q.open();
        for (; !q.eof(); q.next())
            grupos[q.field(0).asString().trimmed()] = q.field(1).asInt();
        q.close();
        const auto doMes = [&grupos](const QStringList& c) { return grupos.count(campoCaixa(c, "NEMP")) > 0; };
        const QStringList paga = linhaCaixa(b, comp, [&](const QStringList& c) { return pagamento(c) && doMes(c); });
        ASSERT_FALSE(paga.isEmpty()) << "nenhum pagamento de empenho do mês de outro grupo que o da câmara";
        const QStringList retida = linhaCaixa(b, comp, [&](const QStringList& c) {
            return numeroCaixa(c, "RD") == 1 && campoCaixa(c, "RETENCAO") == u"S" && doMes(c);
        });
        somenteAteAntesDe(b, comp);
        ASSERT_EQ(b.value(u"select count(*) from TBEMPENHO where MMAA = :m"_s, {{u"m"_s, comp}}).asInteger(), 0);
        const auto linha = [](const QStringList& escolhida) {
            return [escolhida](const QStringList& c) { return c == escolhida; };
        };
        std::vector<test::CasoRegraImportacao> casos = {
            {"a payment of the month's commitment out of the chamber's bank",
             kCaixa,
             "CODCONTA",
             QString::number(camara),
             kMsgBancoOutroGrupo.arg(camara).arg(grupos[campoCaixa(paga, "NEMP")]),
             linha(paga),
             {},
             comp},
        };
        // January's payments withhold.
        if (comp == u"012021")
            EXPECT_FALSE(retida.isEmpty()) << "janeiro sem retenção de pagamento de empenho do mês";
        if (!retida.isEmpty())
            casos.push_back({"a withholding of the month's commitment into the chamber's bank",
                             kCaixa,
                             "CODCONTA",
                             QString::number(camara),
                             kMsgBancoOutroGrupo.arg(camara).arg(grupos[campoCaixa(retida, "NEMP")]),
                             linha(retida),
                             {},
                             comp});
        conferirCasos(b, casos);
    }
}

class RegrasConciliacaoImportacao : public RegrasCaixaImportacao {};

// December's reconciliation of a bank account typed in the register (a
// cheque not cleared, two documents) and the statement's markers of the
// other accounts; each rule of an item, as the set brings it.
TEST_F(RegrasConciliacaoImportacao, ReconciliationItemsBreakingTheRegistersRulesAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-conciliacao.fdb"_s);
    const int conta = primeiraConta(b, u"TIPOCONTA = '1'"_s);
    const int receita = primeiraConta(b, u"TIPOCONTA = '2'"_s);
    const ContextoConciliacao contexto{
        kDezembro,
        int(b.value(u"select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, conta}}).asInteger()),
        u"00000000191"_s, QDate(2021, 12, 31)};
    const auto item = [&](const char* tipo, const char* cheque, const char* documento, const char* valor) {
        ItemConciliacao i;
        i.PCONTAS = conta;
        i.TIPO = QString::fromLatin1(tipo);
        i.CHEQUE = QString::fromLatin1(cheque);
        i.DOCUMENTO = QString::fromLatin1(documento);
        i.DESCRICAO = u"ITEM DA CONCILIACAO DE DEZEMBRO"_s;
        i.DTCONCILIACAO = QDate(2021, 12, 15);
        i.DTDOCUMENTO = QDate(2021, 12, 10);
        i.VALOR = Currency::fromCents(QString::fromLatin1(valor).toLongLong());
        i.MMAA = kDezembro;
        return gravarItemConciliacao(b, i, contexto);
    };
    ASSERT_GT(item("2", "000123", "", "5000"), 0);
    ASSERT_GT(item("4", "", "D-77", "2000"), 0);
    ASSERT_GT(item("3", "", "D-78", "3000"), 0);
    ASSERT_GT(incluirMarcadoresConciliacao(b, contexto), 0);
    // The register's "Conta" takes an active bank: a code the chart lacks
    // is refused naming it.
    const auto resumo = test::resumoTabelasBanco(b);
    for (const int outra : {99999}) {
        ItemConciliacao i;
        i.PCONTAS = outra;
        i.TIPO = u"2"_s;
        i.CHEQUE = u"000999"_s;
        i.DESCRICAO = u"ITEM DA CONCILIACAO DE DEZEMBRO"_s;
        i.DTCONCILIACAO = QDate(2021, 12, 15);
        i.DTDOCUMENTO = QDate(2021, 12, 10);
        i.VALOR = Currency::fromCents(100);
        i.MMAA = kDezembro;
        try {
            gravarItemConciliacao(b, i, contexto);
            ADD_FAILURE() << outra << " gravada";
        } catch (const RecusaConciliacao& r) {
            EXPECT_EQ(r.campo(), u"PCONTAS"_s);
            EXPECT_TRUE(r.mensagens().contains(
                msgCodigoForaDaOferta(u"Conta"_s, QString::number(outra), ofertaContasBancarias(), outra != 99999)))
                << r.what();
        }
    }
    EXPECT_TRUE(test::resumoTabelasBanco(b) == resumo);
    const QString arquivo = u"CONCILIACAO"_s;
    const auto com = [arquivo](const char* coluna, const char* valor) {
        return [=](const QStringList& c) { return campo(c, arquivo, coluna) == QLatin1StringView(valor); };
    };
    const auto valor = [arquivo](const char* v) {
        return [=](QStringList& c) { c[indiceCampo(arquivo, "VALOR")] = QString::fromLatin1(v); };
    };
    std::vector<test::CasoRegraImportacao> casos = {
        {"an item of TIPO 7", arquivo, "TIPO", u"7"_s, kMsgTipoConciliacaoInvalido.arg(u"7"_s), com("TIPO", "2")},
        {"an item without its description", arquivo, "DESCRICAO", QString(), msgCampoRecusado(u"Descrição"_s),
         com("TIPO", "2")},
        {"an item without its reconciliation date", arquivo, "DTCONCILIACAO", QString(),
         msgCampoRecusado(u"Data Conciliação"_s), com("TIPO", "2")},
        {"an item without its document's date", arquivo, "DTDOCUMENTO", QString(),
         msgCampoRecusado(u"Data Documento"_s), com("TIPO", "2")},
        {"a document dated after the month", arquivo, "DTDOCUMENTO", u"01/01/2022"_s, kMsgDataDocumentoMaior,
         com("TIPO", "2")},
        {"an item of a revenue account", arquivo, "PCONTAS", QString::number(receita),
         kMsgContaNaoBancaria.arg(receita), com("TIPO", "2")},
        {"an item of a code the chart lacks", arquivo, "PCONTAS", u"99999"_s,
         msgCodigoForaDaOferta(u"Conta"_s, u"99999"_s, ofertaContasBancarias(), false), com("TIPO", "2")},
        {"a statement's marker of 0,01", arquivo, "VALOR", u"0,01"_s, kMsgMarcadorComValor, com("TIPO", "1")},
        {"a second item of the account's cheque and value", arquivo, "CHEQUE", u"000123"_s, kMsgChequeDuplicado,
         com("DOCUMENTO", "D-77"), valor("50,00")},
        {"a second item of the account's document and value", arquivo, "DOCUMENTO", u"D-77"_s, kMsgDocumentoDuplicado,
         com("DOCUMENTO", "D-78"), valor("20,00")},
    };
    for (auto& c : casos)
        c.competencia = kDezembro;
    conferirCasos(b, casos);
}

TEST_F(RegrasCaixaCadastrosImportacao, RegistryRowsTheRegistriesRefuseAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-cadastros.fdb"_s);
    const auto doTipo = [](const char* tipo) {
        return
            [tipo](const QStringList& c) { return campo(c, u"FORNECEDOR"_s, "TIPOCREDOR") == QLatin1StringView(tipo); };
    };
    const auto bancaria = [](const QStringList& c) { return campo(c, u"PCONTAS"_s, "TIPOCONTA") == u"1"; };
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a creditor of CPF 111.111.111-11", u"FORNECEDOR"_s, "CPFCNPJ", u"00011111111111"_s, kMsgCpfInvalidoFornecedor,
         doTipo("1")},
        {"a creditor of CNPJ 12345678000100", u"FORNECEDOR"_s, "CPFCNPJ", u"12345678000100"_s,
         kMsgCnpjInvalidoFornecedor, doTipo("2")},
        {"a bank account of BANCO 1", u"PCONTAS"_s, "BANCO", u"1"_s, kMsgZerosAEsquerda, bancaria},
        {"a bank account of AGENCIA 12", u"PCONTAS"_s, "AGENCIA", u"12"_s, kMsgZerosAEsquerda, bancaria},
        {"an account of TIPOCONTA 9", u"PCONTAS"_s, "TIPOCONTA", u"9"_s, msgTipoContaInvalido(u"9"_s)},
        {"a procurement of -10,00", u"LICITACAO"_s, "VALOR", u"-10,00"_s,
         msgValorNegativo(u"Valor Licitado"_s, u"-10,00"_s)},
        {"a participant of -10,00", u"FORNECLICITACAO"_s, "VALOR", u"-10,00"_s,
         msgValorNegativo(u"Valor Contratado R$"_s, u"-10,00"_s)},
        {"an amendment of -10,00", u"ADITIVOLICITACAO"_s, "VALOR", u"-10,00"_s,
         msgValorNegativo(u"Valor do Aditivo"_s, u"-10,00"_s)},
        {"a work of VLORCADO -10,00", u"OBRAS"_s, "VLORCADO", u"-10,00"_s, kMsgInformeValorOrcado},
        {"an asset of -10,00", u"BENS"_s, "VALOR", u"-10,00"_s, msgValorNegativo(u"Valor*"_s, u"-10,00"_s)},
        // What the columns would change or no law can hold, as the windows refuse it.
        {"a creditor of CEP 123", u"FORNECEDOR"_s, "CEP", u"123"_s,
         msgCampoRecusado(kRotuloCepCredor, kMsgCepIncompleto)},
        {"a procurement object of 121 characters", u"LICITACAO"_s, "DESCRICAO", QString(121, u'M'),
         msgCampoRecusado(kRotulosLicitacao[3], kMsgTextoAlemDoCampo.arg(121).arg(120))},
    };
    conferirCasos(b, casos);
}

} // namespace

namespace {

// An extra-budget receipt of its window (no payment's withholding, no
// commitment), an extra-budget expense that pays over no guide, and a
// payment's withholding (a guide to pay over).
bool receitaExtraAvulsa(const QStringList& c)
{
    return numeroCaixa(c, "RD") == 1 && numeroCaixa(c, "OE") == 2 && numeroCaixa(c, "TPLANCAMENTO") == 1 &&
           campoCaixa(c, "RETENCAO") != u"S" && campoCaixa(c, "NEMP").isEmpty() && campoCaixa(c, "NEMP_RP").isEmpty();
}

bool despesaExtraAvulsa(const QStringList& c)
{
    return despesaExtra(c) && campoCaixa(c, "NEMP").isEmpty();
}

// The latest month of the year whose cash file has a line `escolher` picks,
// and that line.
std::pair<QString, QStringList> ultimaLinhaCaixa(db::Database& b,
                                                 const std::function<bool(const QStringList&)>& escolher)
{
    using T = test::RegrasImportacaoTeste;
    for (int m = 12; m >= 1; --m) {
        const QString comp = u"%1%2"_s.arg(m, 2, 10, QLatin1Char('0')).arg(T::kDezembro.mid(2));
        for (const QStringList& l : T::linhasArquivo(T::conjuntoExportado(b, comp), kCaixa, comp))
            if (escolher(l))
                return {comp, l};
    }
    return {};
}

int grupoDaConta(db::Database& b, const QString& conta)
{
    return int(
        b.value(u"select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, conta.toInt()}}).asInteger());
}

// The extra-budget expense window's entry of a row of the set.
EntradaDespesaExtra despesaDaLinha(const QStringList& d)
{
    EntradaDespesaExtra e;
    e.conta = campoCaixa(d, "CODCONTA").toInt();
    e.chave = campoCaixa(d, "CHAVE").toInt();
    e.fonte = campoCaixa(d, "TPPAGO");
    e.ftExercicio = campoCaixa(d, "FT_EXERCICIO").toInt();
    e.detalheFt = campoCaixa(d, "DETALHE_FT");
    e.fornecedor = campoCaixa(d, "FORNECEDOR");
    e.anoRetencao = campoCaixa(d, "ANO_REF_EXTRA");
    e.competenciaRef = campoCaixa(d, "COMPETENCIA_REF");
    e.cheque = campoCaixa(d, "CHEQUE");
    e.docDebAut = campoCaixa(d, "DOC_DEBAUT");
    e.historico = campoCaixa(d, "HISTORICO");
    e.data = QDate::fromString(campoCaixa(d, "DATAMOV"), u"dd/MM/yyyy"_s);
    e.valor = intercambio::lerValorIntercambio(campoCaixa(d, "VALOR"));
    return e;
}

OperadorExtra operadorDe(const QString& competencia)
{
    return {competencia, u"00000000191"_s, u"TESTE"_s, QDate(2021, 12, 31)};
}

// The stored row `onde` picks, as a window holds it.
db::Params linhaGravada(db::Database& b, const QString& tabela, const QString& onde, const db::Params& p)
{
    db::Query q(b);
    q.setSql(u"select * from %1 where %2"_s.arg(tabela, onde));
    q.bind(p);
    q.open();
    db::Params linha;
    if (q.isEmpty())
        return linha;
    for (const db::Column& c : q.columns())
        linha.emplace_back(c.name.toUpper(), q.field(c.name));
    return linha;
}

void definir(db::Params& linha, const char* coluna, const db::Value& valor)
{
    for (auto& [nome, v] : linha)
        if (nome == QLatin1String(coluna))
            v = valor;
}

} // namespace

// Each field of a cash row and of a reconciliation item that takes a code
// takes only what its list offers (the extra-budget accounts, the work
// group's active banks, the fontes its bank holds, a transfer's and a
// commitment payment's among them): a code of every other
// kind, and one the year lacks, is refused naming the field, through the
// window's save and through the month's import, every table unchanged.
TEST_F(RegrasCaixaImportacao, ACodeFieldTakesOnlyWhatItsListOffers)
{
    db::Database b;
    abrirAno(b, u"ano-codigos-caixa.fdb"_s);
    const auto conta = [&](const QString& onde) {
        return texto(b, u"select first 1 CODIGO from TBPCONTAS where %1 order by CODIGO"_s.arg(onde));
    };
    const struct {
        const char* tipo;
        QString codigo;
    } outrasContas[] = {
        {"the commitments' liability", conta(u"EXTRAORC = 0 and TIPOCONTA = '3'"_s)},
        {"a restos account", conta(u"EXTRAORC in (4, 5)"_s)},
        {"a revenue account", conta(u"TIPOCONTA = '2'"_s)},
        {"the equity converter", conta(u"TIPOCONTA = '7' and TRANSFERENCIA = 0"_s)},
        {"a transfer account", conta(u"TRANSFERENCIA <> 0"_s)},
        {"a bank", conta(u"TIPOCONTA = '1'"_s)},
        {"a code the chart lacks", u"99999"_s},
    };
    for (const auto& o : outrasContas)
        ASSERT_FALSE(o.codigo.isEmpty()) << o.tipo;
    const auto receitaAchada = ultimaLinhaCaixa(b, receitaExtraAvulsa);
    const QString mesReceita = receitaAchada.first;
    const QStringList receita = receitaAchada.second;
    const auto despesaAchada = ultimaLinhaCaixa(b, despesaExtraAvulsa);
    const QString mesDespesa = despesaAchada.first;
    const QStringList despesa = despesaAchada.second;
    ASSERT_FALSE(receita.isEmpty()) << "o ano sem receita extraorçamentária";
    ASSERT_FALSE(despesa.isEmpty()) << "o ano sem despesa extraorçamentária";
    const auto extraNaoOferecida = [](const QString& codigo) {
        return msgCodigoForaDaOferta(u"Conta Extra Orç."_s, codigo, ofertaContasExtraorcamentarias(),
                                     codigo != u"99999");
    };

    // The window's save of each extra-budget kind, in the session of the
    // row's bank's work group: refused, the message naming the field.
    const auto antes = test::resumoTabelasBanco(b);
    for (const auto& o : outrasContas) {
        SCOPED_TRACE(o.tipo);
        ctx().CompetenciaAtual = mesReceita;
        ctx().GrupoTrabalho = grupoDaConta(b, campoCaixa(receita, "CODCONTA"));
        const EntradaDespesaExtra base = despesaDaLinha(receita);
        EntradaReceitaExtra r;
        r.conta = base.conta;
        r.chave = o.codigo.toInt();
        r.fonte = base.fonte;
        r.ftExercicio = base.ftExercicio;
        r.detalheFt = base.detalheFt;
        r.data = base.data;
        r.valor = base.valor;
        r.fornecedor = base.fornecedor;
        r.historico = base.historico;
        r.cheque = base.cheque;
        r.docDebAut = base.docDebAut;
        test::ScriptedInteraction si;
        si.yes();
        EXPECT_EQ(salvarReceitaExtra(b, r, operadorDe(mesReceita)), 0);
        EXPECT_TRUE(si.messages().contains(extraNaoOferecida(o.codigo))) << si.messages().join(u'\n').toStdString();

        ctx().CompetenciaAtual = mesDespesa;
        ctx().GrupoTrabalho = grupoDaConta(b, campoCaixa(despesa, "CODCONTA"));
        EntradaDespesaExtra e = despesaDaLinha(despesa);
        e.chave = o.codigo.toInt();
        test::ScriptedInteraction sd;
        sd.yes();
        EXPECT_TRUE(salvarDespesaExtra(b, e, {}, operadorDe(mesDespesa)).empty());
        EXPECT_EQ(sd.messages(), QStringList{extraNaoOferecida(o.codigo)});
    }
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);

    // The rows the other windows save, as stored, one code changed: the
    // rules their saves ask (the session's group the row's bank's) name it.
    const QStringList transferida = linhaCaixa(b, kDezembro, [&](const QStringList& c) {
        return transferencia(c) && !b.value(u"select CODIGO from TBPCONTAS where CODIGO = :c and TIPOCONTA = '1'"_s,
                                            {{u"c"_s, campoCaixa(c, "CODCONTA").toInt()}})
                                        .isNull();
    });
    const QStringList paga = linhaCaixa(b, kDezembro, pagamento);
    ASSERT_FALSE(transferida.isEmpty()) << "dezembro sem transferência de conta bancária";
    ASSERT_FALSE(paga.isEmpty()) << "dezembro sem pagamento de empenho";
    // A fonte the year has that the paying bank does not hold.
    const auto fonteAlheia = [&](const QStringList& l) {
        return texto(b,
                     u"select first 1 f.CODIGO from TBFONTE f where not exists (select 1 from TBTPPAGO t where "
                     u"t.PCONTAS = :c and t.TPPAGO = f.CODIGO and t.ATIVA = 'S') and f.CODIGO not in ('410', '420') "
                     u"order by f.CODIGO"_s,
                     {{u"c"_s, campoCaixa(l, "CODCONTA").toInt()}});
    };
    const QString alheiaTransferencia = fonteAlheia(transferida), alheiaPagamento = fonteAlheia(paga);
    ASSERT_FALSE(alheiaTransferencia.isEmpty());
    ASSERT_FALSE(alheiaPagamento.isEmpty());
    // The payment names its "FT Recurso" and what it takes.
    const auto ftRecursoNaoOferecida = [](const QString& codigo, bool existe) {
        return msgCodigoForaDaOferta(u"FT Recurso"_s, codigo, ofertaFontesDaConta(), existe);
    };
    // The transfer window says its required-fields message.
    const auto fonteNaoOferecida = [](const QString&, const QString&, bool) { return kMsgCampoObrigatorio; };
    const auto bancoNaoOferecido = [](const QString& legenda, const QString& codigo) {
        return msgCodigoForaDaOferta(legenda, codigo, ofertaContasBancarias(), false);
    };
    const struct {
        const char* nome;
        QString mes;
        QStringList linha;
        const char* coluna;
        QString valor, mensagem;
    } daJanela[] = {
        {"a transfer on a fonte its bank does not hold", kDezembro, transferida, "TPPAGO", alheiaTransferencia,
         fonteNaoOferecida(u"Fonte Recurso"_s, alheiaTransferencia, true)},
        {"a transfer on a fonte the year lacks", kDezembro, transferida, "TPPAGO", u"999"_s,
         fonteNaoOferecida(u"Fonte Recurso"_s, u"999"_s, false)},
        {"a transfer into a code the chart lacks", kDezembro, transferida, "CHAVE", u"99999"_s,
         bancoNaoOferecido(u"Conta Receita"_s, u"99999"_s)},
        {"a payment on a fonte its bank does not hold", kDezembro, paga, "TPPAGO", alheiaPagamento,
         ftRecursoNaoOferecida(alheiaPagamento, true)},
        {"a payment on a fonte the year lacks", kDezembro, paga, "TPPAGO", u"999"_s,
         ftRecursoNaoOferecida(u"999"_s, false)},
        {"a payment out of a code the chart lacks", kDezembro, paga, "CODCONTA", u"99999"_s,
         bancoNaoOferecido(u"Conta"_s, u"99999"_s)},
        {"an extra-budget receipt into a code the chart lacks", mesReceita, receita, "CODCONTA", u"99999"_s,
         bancoNaoOferecido(u"Conta Banco"_s, u"99999"_s)},
    };
    for (const auto& c : daJanela) {
        SCOPED_TRACE(c.nome);
        db::Params linha = linhaGravada(b, u"TBCAIXA"_s, u"CODIGO = :c and CHAVE = :k and MMAA = :m"_s,
                                        {{u"c"_s, campoCaixa(c.linha, "CODIGO").toInt()},
                                         {u"k"_s, campoCaixa(c.linha, "CHAVE").toInt()},
                                         {u"m"_s, c.mes}});
        ASSERT_FALSE(linha.empty());
        definir(linha, c.coluna, QString(c.valor));
        bool nomeada = false;
        for (const regras::FalhaRegra& f :
             regras::falhasLinhaCaixa(b, nullptr, linha, grupoDaConta(b, campoCaixa(c.linha, "CODCONTA"))))
            nomeada = nomeada || (f.coluna == QLatin1String(c.coluna) && f.mensagem == c.mensagem);
        EXPECT_TRUE(nomeada) << c.mensagem.toStdString();
    }
    // The month's import of each.
    std::vector<test::CasoRegraImportacao> casos;
    for (const auto& o : outrasContas) {
        casos.push_back({o.tipo,
                         kCaixa,
                         "CHAVE",
                         o.codigo,
                         extraNaoOferecida(o.codigo),
                         [r = receita](const QStringList& c) { return c == r; },
                         {},
                         mesReceita});
        casos.push_back({o.tipo,
                         kCaixa,
                         "CHAVE",
                         o.codigo,
                         extraNaoOferecida(o.codigo),
                         [d = despesa](const QStringList& c) { return c == d; },
                         {},
                         mesDespesa});
    }
    for (const auto& c : daJanela) {
        const QStringList linha = c.linha;
        casos.push_back({c.nome,
                         kCaixa,
                         c.coluna,
                         c.valor,
                         c.mensagem,
                         [linha](const QStringList& l) { return l == linha; },
                         {},
                         c.mes});
    }
    conferirCasos(b, casos);
}

// A bank the chart marks inactive (its C/A) is offered by no picker: an
// extra-budget receipt into it, an extra-budget expense and a commitment's
// payment out of it are refused naming the field and what it takes,
// through the window's save rules and through its month's import (the
// months after it deleted, as the import of the months in order finds the
// year), every table unchanged. The row is moved to a bank of its work
// group that no other line of the month names, given the row's fonte and
// then made inactive: the row is the one the import names.
TEST_F(RegrasCaixaImportacao, AnInactiveBankIsTakenOnNoRoad)
{
    const struct {
        const char* nome;
        std::function<bool(const QStringList&)> escolher;
        QString legenda;
    } tipos[] = {
        {"an extra-budget receipt into an inactive bank", receitaExtraAvulsa, u"Conta Banco"_s},
        {"an extra-budget expense out of an inactive bank", despesaExtraAvulsa, u"Conta"_s},
        {"a commitment's payment out of an inactive bank", pagamento, u"Conta"_s},
    };
    int caso = 0, vistos = 0;
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.nome);
        db::Database b;
        abrirAno(b, u"ano-banco-inativo-%1.fdb"_s.arg(++caso));
        // The latest month with a line of the kind and a bank to move it
        // to: active, numbered, of the line's bank's group, named by no
        // line of the month.
        QString mes, outro;
        QStringList linha;
        for (int m = 12; m >= 1 && linha.isEmpty(); --m) {
            const QString comp = u"%1%2"_s.arg(m, 2, 10, QLatin1Char('0')).arg(kDezembro.mid(2));
            const auto linhas = linhasArquivo(conjuntoExportado(b, comp), kCaixa, comp);
            QStringList nomeadas;
            for (const QStringList& l : linhas)
                nomeadas << QString::number(campoCaixa(l, "CODCONTA").toInt())
                         << QString::number(campoCaixa(l, "CHAVE").toInt());
            for (const QStringList& l : linhas) {
                if (!t.escolher(l))
                    continue;
                const QString banco =
                    texto(b,
                          u"select first 1 p.CODIGO from TBPCONTAS p where p.TIPOCONTA = '1' and p.CA = '1' and "
                          u"p.CONTA is not null and p.GRUPO_CONTA = (select GRUPO_CONTA from TBPCONTAS where CODIGO = "
                          u":c) and p.CODIGO not in (%1) order by p.CODIGO"_s.arg(nomeadas.join(u", ")),
                          {{u"c"_s, campoCaixa(l, "CODCONTA").toInt()}});
                if (!banco.isEmpty()) {
                    mes = comp;
                    outro = banco;
                    linha = l;
                    break;
                }
            }
        }
        if (linha.isEmpty())
            continue;
        ++vistos;
        db::Params gravada = linhaGravada(b, u"TBCAIXA"_s, u"CODIGO = :c and CHAVE = :k and MMAA = :m"_s,
                                          {{u"c"_s, campoCaixa(linha, "CODIGO").toInt()},
                                           {u"k"_s, campoCaixa(linha, "CHAVE").toInt()},
                                           {u"m"_s, mes}});
        ASSERT_FALSE(gravada.empty());
        definir(gravada, "CODCONTA", outro.toInt());
        somenteAteAntesDe(b, mes);
        // The bank holds the line's fonte, as the chart's "Fontes Utilizadas"
        // link it; its "C/A" set to inactive, as its window saves it.
        b.atomically(
            [&](db::Transaction& tr) { vincularFonteConta(b, tr, outro.toInt(), campoCaixa(linha, "TPPAGO")); });
        {
            std::optional<ContaPlano> conta = lerConta(b, outro.toInt());
            ASSERT_TRUE(conta);
            GravacaoConta g{ModoConta::Alteracao, *conta, fontesDaConta(b, outro.toInt()), std::nullopt};
            g.conta.CA = u"0"_s;
            test::ScriptedInteraction s;
            s.yes();
            ASSERT_TRUE(gravarConta(b, g)) << s.messages().join(u'|').toStdString();
        }
        const QString mensagem = msgCodigoForaDaOferta(t.legenda, outro, ofertaContasBancarias(), true);
        bool nomeada = false;
        for (const regras::FalhaRegra& f : regras::falhasLinhaCaixa(b, nullptr, gravada, grupoDaConta(b, outro)))
            nomeada = nomeada || (f.coluna == u"CODCONTA" && f.mensagem == mensagem);
        EXPECT_TRUE(nomeada) << mensagem.toStdString();
        const QStringList escolhida = linha;
        conferirCasos(b, {{t.nome,
                           kCaixa,
                           "CODCONTA",
                           outro,
                           mensagem,
                           [escolhida](const QStringList& l) { return l == escolhida; },
                           {},
                           mes}});
    }
    if (vistos == 0)
        GTEST_SKIP() << "o ano sem banco do grupo da linha que o mês não nomeie";
}

// An extra-budget expense pays over no more than is still to pay of its
// guide, as the road leaves it (the window caps one guide ticked; its save
// and the import refuse the rest), and an opening entry carries its fonte's
// detail; the guide paid to the cent is stored.
TEST_F(RegrasCaixaImportacao, TheGuidesBalanceAndTheOpeningDetailHoldOnEveryRoad)
{
    db::Database b;
    abrirAno(b, u"ano-guias-abertura.fdb"_s);
    const auto retidaAchada = ultimaLinhaCaixa(b, retencaoExtra);
    const QString mesGuia = retidaAchada.first;
    const QStringList retida = retidaAchada.second;
    ASSERT_FALSE(retida.isEmpty()) << "o ano sem retenção";
    const auto despesaDoMes = linhaCaixa(b, mesGuia, despesaExtraAvulsa);
    ASSERT_FALSE(despesaDoMes.isEmpty()) << "o mês da retenção sem despesa extraorçamentária";
    const QString chave = campoCaixa(retida, "CHAVE"), nemp = campoCaixa(retida, "NEMP"),
                  parcela = campoCaixa(retida, "PARCELA");
    // What is still to pay of the guide, over every row of it.
    const Currency resta =
        b.value(u"select coalesce(sum(case when (RD = 1 and TPLANCAMENTO = 1) or (RD = 2 and TPLANCAMENTO = 2) "
                u"then VALOR else -VALOR end), 0) from TBCAIXA where OE = 2 and RD in (1, 2) and CHAVE = :c and "
                u"NEMP = :n and PARCELA = :p"_s,
                {{u"c"_s, chave.toInt()}, {u"n"_s, nemp.toLongLong()}, {u"p"_s, parcela.toInt()}})
            .asCurrency();
    ASSERT_GT(resta, Currency());
    const auto alemDoRetido = [&](const QString& valor) {
        return kMsgValorAlemDoRetido.arg(QString::number(nemp.toLongLong()).rightJustified(7, u'0'),
                                         QString::number(parcela.toInt()), valor, resta.format());
    };

    // The window: the guide's bank, extra account and fonte, one guide
    // ticked; a cent past what is left refused, what is left stored.
    ctx().CompetenciaAtual = mesGuia;
    ctx().GrupoTrabalho = grupoDaConta(b, campoCaixa(retida, "CODCONTA"));
    EntradaDespesaExtra e = despesaDaLinha(despesaDoMes);
    e.conta = campoCaixa(retida, "CODCONTA").toInt();
    e.chave = chave.toInt();
    e.fonte = campoCaixa(retida, "TPPAGO");
    e.detalheFt = campoCaixa(retida, "DETALHE_FT");
    e.fornecedor = campoCaixa(retida, "FORNECEDOR");
    GuiaRetencao g;
    g.nemp = nemp.toInt();
    g.parcela = parcela.toInt();
    g.chave = chave.toInt();
    const auto antes = test::resumoTabelasBanco(b);
    {
        e.valor = resta + Currency::fromCents(1);
        test::ScriptedInteraction si;
        si.yes();
        EXPECT_TRUE(salvarDespesaExtra(b, e, {g}, operadorDe(mesGuia)).empty());
        EXPECT_EQ(si.messages(), QStringList{alemDoRetido(e.valor.format()) + u" Nenhum lançamento foi gravado."_s});
    }
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);

    // The import: an expense of the month made to pay the guide over past
    // it; an opening entry of January without its detail.
    const QStringList abertura = linhaCaixa(b, u"01"_s + kDezembro.mid(2), [](const QStringList& c) {
        return numeroCaixa(c, "RD") == 0 && numeroCaixa(c, "OE") == 0;
    });
    ASSERT_FALSE(abertura.isEmpty()) << "janeiro sem lançamento de abertura";
    const auto pagarGuia = [&](QStringList& c) {
        c[indiceCampo(kCaixa, "CODCONTA")] = campoCaixa(retida, "CODCONTA");
        c[indiceCampo(kCaixa, "CHAVE")] = chave;
        c[indiceCampo(kCaixa, "TPPAGO")] = campoCaixa(retida, "TPPAGO");
        c[indiceCampo(kCaixa, "DETALHE_FT")] = campoCaixa(retida, "DETALHE_FT");
        c[indiceCampo(kCaixa, "NEMP")] = nemp;
        c[indiceCampo(kCaixa, "PARCELA")] = parcela;
    };
    conferirCasos(b, {{"an expense paying over past its guide", kCaixa, "VALOR", u"99999999,99"_s,
                       alemDoRetido(u"99.999.999,99"_s), [d = despesaDoMes](const QStringList& c) { return c == d; },
                       pagarGuia, mesGuia},
                      {"an opening entry without its fonte's detail",
                       kCaixa,
                       "DETALHE_FT",
                       QString(),
                       kMsgInformeDetalheFonteAbertura,
                       [abertura](const QStringList& c) { return c == abertura; },
                       {},
                       u"01"_s + kDezembro.mid(2)}});

    // What is left paid to the cent, in the window.
    e.valor = resta;
    test::ScriptedInteraction si;
    si.yes();
    const std::vector<int> codigos = salvarDespesaExtra(b, e, {g}, operadorDe(mesGuia));
    ASSERT_EQ(codigos.size(), 1u) << si.messages().join(u'\n').toStdString();
    EXPECT_EQ(b.value(u"select VALOR from TBCAIXA where CODIGO = :c and NEMP = :n and PARCELA = :p and RD = 2"_s,
                      {{u"c"_s, codigos.front()}, {u"n"_s, nemp.toLongLong()}, {u"p"_s, parcela.toInt()}})
                  .asCurrency(),
              resta);
}
