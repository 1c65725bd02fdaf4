// Cash rows and registry rows the windows refuse to save, brought by a
// month's set: the import refuses each before deleting anything, by the
// same rules and messages, with or without the record of the export.
#include "RegrasImportacaoTeste.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "registries/CadastroFornecedor.h"
#include "registries/CadastroLicitacao.h"
#include "registries/CadastroObra.h"
#include "registries/PlanoContas.h"
#include "registries/RegrasCadastros.h"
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

// A restos a pagar payment (March's) and a payment's reversal (July's),
// each imported into the year as the import of the months in order finds it.
TEST_F(RegrasCaixaImportacao, RestosPaymentsAndPaymentReversalsBreakingTheirRulesAreRefused)
{
    {
        const QString marco = u"032021"_s;
        db::Database b;
        abrirAno(b, u"ano-restos-caixa.fdb"_s);
        const QStringList resto = linhaCaixa(b, marco, pagamentoRestos);
        ASSERT_FALSE(resto.isEmpty()) << "março sem pagamento de restos a pagar";
        somenteAteAntesDe(b, marco);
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
            c.competencia = marco;
        conferirCasos(b, casos);
    }
    {
        const QString julho = u"072021"_s;
        db::Database b;
        abrirAno(b, u"ano-estorno-pagamento.fdb"_s);
        ASSERT_FALSE(linhaCaixa(b, julho, estornoPagamento).isEmpty()) << "julho sem estorno de pagamento";
        somenteAteAntesDe(b, julho);
        conferirCasos(b,
                      {{"a payment's reversal of neither cheque nor debit", kCaixa, "DOC_DEBAUT", QString(),
                        msgCampoVazioPagamento(u"Cheque ou Deb. Automatico"_s), estornoPagamento, semCheque, julho}});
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
