// The year of the position tables, completed with what the small generated
// year never makes for the managing unit 201001 (work group 2): in March the
// transfers with other managing units (passage accounts marked in the chart,
// a return of resources received and a grant reversed), a bank
// reconciliation; in May a reversed payment of restos a pagar, a payment
// with a withholding reversed with it, a cancellation, and an extra-budget
// payment reversed. Everything is entered through the functions the
// windows' "Gravar" calls, with the session a user of the unit would have.
#include "ComplementosSagres.h"

#include "AnoGeradoSagres.h"
#include "ScriptedInteraction.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/RestosAPagar.h"
#include "registries/PlanoContas.h"
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/RestosAPagarCaixa.h"
#include "treasury/Transferencia.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <stdexcept>

namespace tavrin::test {

namespace {

const QString kCpfOperador = QStringLiteral("52998224725");
const int kGrupoUnidade = 2;

Currency reais(const char* texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

// The session of a user of the unit's work group in a month of `ano`; the
// process's own session comes back afterwards.
class SessaoUnidade {
public:
    SessaoUnidade(int ano, int mes) : antes_(ctx())
    {
        ContextoTrabalho& c = ctx();
        c.CompetenciaAtual = QStringLiteral("%1%2").arg(mes, 2, 10, QChar(u'0')).arg(ano);
        c.AnoExercicio = QString::number(ano);
        c.UnidadeGestora = kUnidadeSagres;
        c.GrupoTrabalho = kGrupoUnidade;
        c.CpfOperador = kCpfOperador;
        c.NomeOperador = QStringLiteral("OPERADOR");
        c.DataSessao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        c.BloquearSaldo = QStringLiteral("N");
    }
    ~SessaoUnidade() { ctx() = antes_; }
    OperadorCaixa operador() const
    {
        return {ctx().CompetenciaAtual, ctx().VersaoReceita, kCpfOperador, ctx().NomeOperador, QDate::currentDate()};
    }

private:
    ContextoTrabalho antes_;
};

// A save that did not write: what the user was shown says why.
[[noreturn]] void recusado(const char* oque, const ScriptedInteraction& ui, const QString& motivo = {})
{
    throw std::runtime_error(std::string("complement of the SAGRES year: ") + oque +
                             " refused: " + (motivo + u' ' + ui.messages().join(u' ')).toStdString());
}

// Every confirmation answered was asked.
void todasRespondidas(const ScriptedInteraction& ui)
{
    if (ui.pending() != 0)
        recusado("a confirmation", ui, QStringLiteral("not asked; asked: ") + ui.questions().join(u' '));
}

template <typename F>
auto semRecusa(const char* oque, const ScriptedInteraction& ui, F&& f)
{
    try {
        return f();
    } catch (const RecusaCaixa& e) {
        recusado(oque, ui, e.texto());
    } catch (const RecusaConciliacao& e) {
        recusado(oque, ui, e.mensagens().join(u' '));
    }
}

// "Unid. Gestora (Transf)" typed on a transfer account of the chart, or a new
// account of kind 7 typed whole: the chart window's "Gravar".
int gravarContaTransferencia(db::Database& banco, ScriptedInteraction& ui, std::optional<int> codigo,
                             const QString& descricao, int transferencia, const QString& ugSagres)
{
    GravacaoConta g;
    if (codigo) {
        g.modo = ModoConta::Alteracao;
        g.conta = *lerConta(banco, *codigo);
        g.fontesUsadas = fontesDaConta(banco, *codigo);
    } else {
        g.conta = novaConta(banco);
        g.conta.TIPOCONTA = QStringLiteral("7");
        g.conta.DESCRICAO = descricao;
        g.conta.CONTABIL_PCASP = QStringLiteral("451120200");
        g.fontesUsadas = {QStringLiteral("001")};
        aplicarTipoConta(g.conta, true, g.fontesUsadas);
        QString proposto;
        proporGrupoPcasp(banco, g.conta, proposto, kGrupoUnidade);
    }
    g.conta.TRANSFERENCIA = transferencia;
    g.conta.UG_SAGRES = ugSagres;
    ui.yes();
    if (!gravarConta(banco, g))
        recusado("a transfer account", ui);
    return g.conta.CODIGO;
}

// A transfer of kind 1 (a bank account of the unit and a transfer account).
Transferencia transferencia(int de, int para, const QDate& data, const char* valor, const QString& historico)
{
    Transferencia t;
    t.tipo = 1;
    t.codConta = de;
    t.chave = para;
    t.tpPago = QStringLiteral("001");
    t.detalheFt = QStringLiteral("0000");
    t.fornecedor = QStringLiteral("09530897000130");
    t.cheque = QStringLiteral("000451");
    t.historico = historico;
    t.dataMov = data;
    t.valor = reais(valor);
    return t;
}

// March: the executive's grants to the chamber, the health fund and the
// foundation become passage accounts (the chamber's typed with the unit's
// own code, as the capture writes the chamber then); the health fund
// returns part of its grant into a new passage account, and that return and
// the month's grant to the health fund are reversed.
void transferenciasDeMarco(db::Database& banco, int ano)
{
    ScriptedInteraction ui;
    SessaoUnidade sessao(ano, 3);
    gravarContaTransferencia(banco, ui, 711, {}, 1, kUnidadeSagres);
    gravarContaTransferencia(banco, ui, 713, {}, 1, QStringLiteral("301001"));
    gravarContaTransferencia(banco, ui, 715, {}, 1, QStringLiteral("501001"));
    const int devolucao = gravarContaTransferencia(banco, ui, std::nullopt,
                                                   QStringLiteral("DEVOLUCAO DE REPASSE - FUNDO MUNICIPAL DE SAUDE"), 8,
                                                   QStringLiteral("301001"));

    const OperadorCaixa op = sessao.operador();
    const int recebida = semRecusa("a transfer received", ui, [&] {
        return gravarTransferencia(banco,
                                   transferencia(devolucao, 101, QDate(ano, 3, 25), "640.00",
                                                 QStringLiteral("DEVOLUCAO DE SALDO DO REPASSE AO FUNDO")),
                                   op, kGrupoUnidade);
    });
    gravarTransferencia(banco,
                        transferencia(devolucao, 101, QDate(ano, 3, 26), "210.50",
                                      QStringLiteral("DEVOLUCAO DE SALDO DO REPASSE AO FUNDO")),
                        op, kGrupoUnidade);
    const int concedida =
        banco
            .value(QStringLiteral("select min(CODIGO) from TBCAIXA where MMAA = :c and RD = 3 and CODCONTA = 101 "
                                  "and CHAVE = 713 and TPLANCAMENTO = 1"),
                   {{"c", op.competencia}})
            .asInt();
    const QString dia = QStringLiteral("31/03/%1").arg(ano);
    semRecusa("the reversal of a transfer received", ui,
              [&] { return estornarTransferencia(banco, recebida, dia, op); });
    semRecusa("the reversal of a grant", ui, [&] { return estornarTransferencia(banco, concedida, dia, op); });
    todasRespondidas(ui);
}

// March: the reconciliation of the unit's first bank account, an item of
// each kind, as the reconciliation window saves them, and the markers of
// the other accounts.
void conciliacaoDeMarco(db::Database& banco, int ano)
{
    ScriptedInteraction ui;
    SessaoUnidade sessao(ano, 3);
    const ContextoConciliacao c{ctx().CompetenciaAtual, kGrupoUnidade, kCpfOperador, QDate::currentDate()};
    struct Item {
        const char* tipo;
        const char* cheque;
        const char* documento;
        const char* descricao;
        const char* valor;
    };
    const Item itens[] = {
        {"5", "123", "", "CHEQUE NAO COMPENSADO", "1520.30"},
        {"2", "", "45", "DEPOSITO NAO CREDITADO PELO BANCO", "300.00"},
        {"3", "", "98765432101", "TARIFA BANCARIA NAO CONTABILIZADA", "12.90"},
        {"4", "000777", "", "RENDIMENTO DE APLICACAO NAO CONTABILIZADO", "4.25"},
    };
    for (const Item& i : itens) {
        ItemConciliacao item;
        item.PCONTAS = 101;
        item.TIPO = QString::fromLatin1(i.tipo);
        item.CHEQUE = QString::fromLatin1(i.cheque);
        item.DOCUMENTO = QString::fromLatin1(i.documento);
        item.DESCRICAO = QString::fromLatin1(i.descricao);
        item.DTCONCILIACAO = QDate(ano, 3, 31);
        item.DTDOCUMENTO = QDate(ano, 3, 20);
        item.VALOR = reais(i.valor);
        semRecusa("a reconciliation item", ui, [&] { return gravarItemConciliacao(banco, item, c); });
    }
    incluirMarcadoresConciliacao(banco, c);
    todasRespondidas(ui);
}

// The payment window's movement of restos a pagar `nemp`/`ano` on the unit's
// bank account 101 and the restos account 610.
PagamentoRP pagamentoRP(int nemp, const QString& ano, int parcela, const QDate& data, const char* bruto,
                        const char* liquido)
{
    PagamentoRP p;
    p.NEMP_RP = nemp;
    p.ANO_RP = ano;
    p.PARCELA = parcela;
    p.CODCONTA = 101;
    p.CHAVE = 610;
    p.TPPAGO = QStringLiteral("001");
    p.FORNECEDOR = QStringLiteral("09530897000130");
    p.DOC = docPagamentoRP(nemp, ano, parcela);
    p.HISTORICO = historicoPagamentoRP(nemp, ano);
    p.DOC_DEBAUT = QStringLiteral("2024");
    p.DATAMOV = data;
    p.VL_EMP = reais(bruto);
    p.VALOR = reais(liquido);
    return p;
}

void gravarMovimentoRP(db::Database& banco, ScriptedInteraction& ui, PagamentoRP& p,
                       const std::vector<LinhaRetencao>& retencoes = {})
{
    const SituacaoRP s = situacaoRP(banco, p.NEMP_RP, p.ANO_RP, ctx().CompetenciaAtual, kGrupoUnidade);
    if (!validarPagamentoRP(banco, p, s, true) || !gravarPagamentoRP(banco, p, retencoes))
        recusado("a movement of restos a pagar", ui);
}

// The reversal of parcel `parcela`, of `valor`, as the window fills it once
// the parcel is typed.
PagamentoRP estornoRP(db::Database& banco, ScriptedInteraction& ui, int nemp, const QString& ano, int parcela,
                      const QDate& data, const char* valor)
{
    PagamentoRP p = pagamentoRP(nemp, ano, parcela, data, valor, valor);
    p.TPLANCAMENTO = 2;
    if (!sairParcelaEstornoRP(p, situacaoRP(banco, nemp, ano, ctx().CompetenciaAtual, kGrupoUnidade)))
        recusado("the parcel to reverse", ui);
    p.DATAMOV = data;
    p.VL_EMP = p.VALOR = reais(valor);
    p.HISTORICO = historicoEstornoRP(nemp, ano) + QStringLiteral("PAGAMENTO EM DUPLICIDADE");
    return p;
}

// May: of the commitment 2096264 of the year before (órgão 02001), paid
// whole in April, part of the payment is reversed; a second parcel is paid
// with ISS withheld and reversed with its withholding; part of what is left
// is cancelled. And a payment of withheld ISS is reversed.
void restosDeMaio(db::Database& banco, int ano)
{
    ScriptedInteraction ui;
    SessaoUnidade sessao(ano, 5);
    const int nemp = 2096264;
    const QString anoRP = QString::number(ano - 1);

    PagamentoRP primeiro = estornoRP(banco, ui, nemp, anoRP, 1, QDate(ano, 5, 7), "2000.00");
    gravarMovimentoRP(banco, ui, primeiro);

    std::vector<LinhaRetencao> linhas = linhasRetencao(banco, kUnidadeSagres);
    for (LinhaRetencao& l : linhas)
        if (l.codigo == u"00701")
            l.valor = reais("50.00");
    PagamentoRP segundo = pagamentoRP(nemp, anoRP, 2, QDate(ano, 5, 14), "1000.00", "950.00");
    const auto retencoes = fecharRetencoes(segundo.VL_EMP, segundo.VALOR, linhas);
    if (!retencoes || retencoes->size() != 1)
        recusado("the withholding of a payment of restos a pagar", ui);
    gravarMovimentoRP(banco, ui, segundo, *retencoes);

    PagamentoRP estornoSegundo = estornoRP(banco, ui, nemp, anoRP, 2, QDate(ano, 5, 21), "1000.00");
    gravarMovimentoRP(banco, ui, estornoSegundo);

    const ContextoRP c = ContextoRP::atual();
    // Of the part liquidated, which the reversals gave back.
    CancelamentoRP cancelamento{
        .nemp = nemp,
        .ano = anoRP,
        .data = QDate(ano, 5, 28),
        .liquidado = true,
        .valor = reais("500.00"),
        .historico =
            QStringLiteral("CANCELAMENTO DO SALDO NAO EXIGIVEL DO CONTRATO, CONFORME PARECER DA CONTROLADORIA")};
    const InfoCancelamentoRP info = escolherEmpenhoCancelamento(banco, nemp, anoRP);
    ui.yes();
    if (!info.encontrado || !conferirValorCancelamento(info.saldos, cancelamento.valor) ||
        !dataNaCompetencia(cancelamento.data, c) || !gravarCancelamento(banco, c, cancelamento))
        recusado("a cancellation of restos a pagar", ui);

    const OperadorExtra op{ctx().CompetenciaAtual, kCpfOperador, ctx().NomeOperador, QDate::currentDate()};
    EntradaDespesaExtra despesa;
    despesa.conta = 101;
    despesa.chave = 701;
    despesa.fonte = QStringLiteral("001");
    despesa.fornecedor = QStringLiteral("09530897000130");
    despesa.anoRetencao = QString::number(ano);
    despesa.competenciaRef = QStringLiteral("04%1").arg(ano);
    despesa.docDebAut = QStringLiteral("3030");
    despesa.historico = QStringLiteral("RECOLHIMENTO DO ISS RETIDO EM ABRIL");
    despesa.data = QDate(ano, 5, 10);
    despesa.valor = reais("85.40");
    ui.yes();
    if (salvarDespesaExtra(banco, despesa, {}, op).empty())
        recusado("an extra-budget payment", ui);
    const std::vector<MovimentoExtra> despesas =
        movimentosParaEstorno(banco, 2, {}, QStringLiteral("701"), ctx().CompetenciaAtual, kGrupoUnidade);
    if (despesas.empty())
        recusado("the extra-budget payment to reverse", ui);
    semRecusa("the reversal of an extra-budget payment", ui, [&] {
        return gravarEstornosExtra(banco, 2, {despesas.front().id}, QDate(ano, 5, 24),
                                   QStringLiteral("RECOLHIMENTO EM DUPLICIDADE"), op);
    });
    todasRespondidas(ui);
}

// A person registered with the bare 11 digits of the CPF, as year databases
// older than the registry's "000" + CPF still hold and the previous year's
// creditors bring along: no window of this system writes one, so the row is
// put as the court's procurement import writes a creditor, with these
// columns only.
void credorComCpfDeOnzeDigitos(db::Database& banco, int ano)
{
    banco.execute(
        QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, CPFCNPJ, MMAA, OPERADOR, DATACAD) "
                       "select coalesce(max(CODIGO), 0) + 1, 'MARIA DAS DORES DE ALBUQUERQUE', '1', "
                       "'11144477735', :mmaa, :operador, :datacad from TBFORNEC"),
        {{"mmaa", QStringLiteral("01%1").arg(ano)}, {"operador", kCpfOperador}, {"datacad", QDate(ano, 1, 4)}});
}

} // namespace

void complementarRestosETransferencias(db::Database& banco, int ano)
{
    transferenciasDeMarco(banco, ano);
    conciliacaoDeMarco(banco, ano);
    restosDeMaio(banco, ano);
    credorComCpfDeOnzeDigitos(banco, ano);
}

} // namespace tavrin::test
