// The treasury steps: every tbCaixa row names two accounts, CODCONTA and
// CHAVE, and its amount is posted to each of them on opposite sides. The
// rows are summed per accounts, kind and month, the only things a posting
// depends on, in the one read of tbCaixa the steps share (gruposCaixa).
#include "accounting/atualizacao/PassosAtualizacao.h"

#include "db/Query.h"

#include <QSet>

#include <map>
#include <tuple>

namespace tavrin::atualizacao {

namespace {

// How a member posts its amount.
enum class Modo {
    Abertura,      // the opening columns, whatever the month
    PorTipo,       // TPLANCAMENTO 1 adds, a reversal subtracts
    SempreSomando, // manual entries: their TPLANCAMENTO is the work group, never a reversal
};
enum class Sagres { Nenhum, Receita, Despesa };

struct MembroTesouraria {
    int rd, oe;     // oe 4 stands for the manual entries' OE 4 and 6
    bool comRestos; // RD 2, OE 2: with NEMP_RP or without (the others: without)
    bool somaVlEmp; // sum(VL_EMP), not sum(VALOR)
    FormaEscopo escopo;
    Lado ladoConta; // side of CODCONTA; CHAVE takes the other
    Modo modo;
    QString prefixo;
    Sagres sagres;
};

const MembroTesouraria kAbertura{0,
                                 0,
                                 false,
                                 false,
                                 FormaEscopo::TipoLancamento,
                                 Lado::Debito,
                                 Modo::Abertura,
                                 QStringLiteral("Atualização Abertura - Patrimonial - "),
                                 Sagres::Nenhum};
const MembroTesouraria kReceitaExtra{1,
                                     2,
                                     false,
                                     false,
                                     FormaEscopo::Conta,
                                     Lado::Debito,
                                     Modo::PorTipo,
                                     QStringLiteral("Atualização Receita Extra Arrecadada - "),
                                     Sagres::Receita};
const MembroTesouraria kDespesaExtra{2,
                                     2,
                                     false,
                                     false,
                                     FormaEscopo::Conta,
                                     Lado::Credito,
                                     Modo::PorTipo,
                                     QStringLiteral("Atualização Despesa Extra Paga - "),
                                     Sagres::Despesa};
const MembroTesouraria kDespesaExtraRP{2,
                                       2,
                                       true,
                                       true,
                                       FormaEscopo::Conta,
                                       Lado::Credito,
                                       Modo::PorTipo,
                                       QStringLiteral("Atualização Despesa Extra Paga (Restos a Pagar) - "),
                                       Sagres::Nenhum};
const MembroTesouraria kTransferencia{3,
                                      3,
                                      false,
                                      false,
                                      FormaEscopo::ContaOuChave,
                                      Lado::Credito,
                                      Modo::PorTipo,
                                      QStringLiteral("Atualização Transferência entre Contas - "),
                                      Sagres::Nenhum};
const MembroTesouraria kLancamentoContabil{4,
                                           4,
                                           false,
                                           false,
                                           FormaEscopo::TipoLancamento,
                                           Lado::Debito,
                                           Modo::SempreSomando,
                                           QStringLiteral("Atualização Lançamento Contábil - "),
                                           Sagres::Nenhum};

bool noEscopo(const GrupoCaixa& g, FormaEscopo forma)
{
    switch (forma) {
    case FormaEscopo::Conta:
        return g.escopoConta;
    case FormaEscopo::ContaOuChave:
        return g.escopoContaOuChave;
    case FormaEscopo::TipoLancamento:
        break;
    }
    return g.escopoTipo;
}

// One pass over tbCaixa for every step (GrupoCaixa). MMAA is read only on the
// budget receipts and NEMP only on the budget payments, which split their
// groups (the other kinds group by DATAMOV's month).
const QString kSqlCaixa = QStringLiteral(R"(
select RD, OE, CODCONTA, CHAVE, TPLANCAMENTO, MES, MMAA, ATE_COMPETENCIA, CODRECEITA, TIPO_LAN_REC, NEMP, COM_RESTOS,
  sum(VALOR), sum(VL_EMP)
from (select RD, OE, CODCONTA, CHAVE, TPLANCAMENTO, extract(month from DATAMOV) MES,
        case when RD = 1 and OE = 1 then MMAA end MMAA,
        case when MMAA <= :competencia then 1 else 0 end ATE_COMPETENCIA, CODRECEITA, TIPO_LAN_REC,
        case when RD = 2 and OE = 1 then NEMP end NEMP,
        case when NEMP_RP is null then 0 else 1 end COM_RESTOS, VALOR, VL_EMP
      from TBCAIXA
     where (RD = 1 and OE = 1 and CODRECEITA is not null)
        or (extract(month from DATAMOV) <= :mes
            and ((RD = 0 and OE = 0) or (RD = 1 and OE = 2) or (RD = 2 and OE = 2)
                 or (RD = 2 and OE = 1 and NEMP is not null) or (RD = 3 and OE = 3) or (RD = 4 and OE in (4, 5, 6)))))
group by RD, OE, CODCONTA, CHAVE, TPLANCAMENTO, MES, MMAA, ATE_COMPETENCIA, CODRECEITA, TIPO_LAN_REC, NEMP, COM_RESTOS)");

// The run's scope over the treasury's rows: the accounts of the work group
// (or, without the incorporated bodies, those of every other group) and,
// for the opening rows and the manual entries, whose TPLANCAMENTO holds the
// work group, the kinds it keeps. Read once; the rows are then tested in
// memory, as the database would test them.
class EscopoCaixa {
public:
    explicit EscopoCaixa(EstadoAtualizacao& e)
        : todos_(e.p.indiceEscopo != GrupoTrabalho && e.p.indiceEscopo != UnidadeGestora),
          grupo_(e.p.indiceEscopo == GrupoTrabalho),
          grupoTrabalho_(e.p.grupoTrabalho)
    {
        if (todos_)
            return;
        db::Query q(e.banco, &e.t);
        if (grupo_) {
            q.setSql(QStringLiteral("select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo"));
            q.bind(QStringLiteral("grupo"), grupoTrabalho_);
        } else {
            q.setSql(QStringLiteral("select CODIGO from TBPCONTAS where GRUPO_CONTA not in "
                                    "(select GRUPO_CONT from TBORGAO where INCORPORADO = 'S')"));
        }
        e.abrir(q);
        for (; !q.eof(); q.next())
            contas_.insert(q.field(0).asInt());
        if (grupo_)
            return;
        q.setSql(QStringLiteral("select GRUPO_CONT from TBORGAO where INCORPORADO = 'S'"));
        e.abrir(q);
        for (; !q.eof(); q.next()) {
            // "not in" a list holding a null keeps nothing.
            if (q.field(0).isNull())
                nenhumTipo_ = true;
            else
                gruposIncorporados_.insert(q.field(0).asInt());
        }
    }

    bool conta(int codigo) const { return todos_ || contas_.contains(codigo); }
    bool tipo(int tpLancamento) const
    {
        if (todos_)
            return true;
        if (grupo_)
            return tpLancamento == grupoTrabalho_;
        return !nenhumTipo_ && !gruposIncorporados_.contains(tpLancamento);
    }

private:
    bool todos_, grupo_;
    int grupoTrabalho_;
    QSet<int> contas_, gruposIncorporados_;
    bool nenhumTipo_ = false;
};

Lado oposto(Lado l)
{
    return l == Lado::Debito ? Lado::Credito : Lado::Debito;
}

void avisoSagres(EstadoAtualizacao& e, const MembroTesouraria& m, const ContaAtualizacao& conta)
{
    if (m.sagres == Sagres::Receita && conta.sagresRec.size() != 8)
        e.linha(QStringLiteral("AVISO:..........Conta Extra ") + QString::number(conta.codigo) +
                QStringLiteral(" sem relacionamento de RECEITA EXTRA para o SAGRES"));
    if (m.sagres == Sagres::Despesa && conta.sagresDesp.size() != 8)
        e.linha(QStringLiteral("AVISO:..........Conta Extra ") + QString::number(conta.codigo) +
                QStringLiteral(" sem relacionamento da DESPESA EXTRA para o SAGRES"));
}

ResultadoConta postar(EstadoAtualizacao& e, const MembroTesouraria& m, Lado lado, int conta, int tipo, int mes,
                      Currency valor)
{
    switch (m.modo) {
    case Modo::Abertura:
        return AtualizarAberturaConta(e.contas, lado, valor, conta);
    case Modo::PorTipo:
        return AtualizarContaPorCodigo(e.contas, tipo, valor, lado, periodoDoMes(mes, e.mes), conta);
    case Modo::SempreSomando:
        break;
    }
    return AtualizarContaPorCodigo(e.contas, 1, valor, lado, periodoDoMes(mes, e.mes), conta);
}

bool doMembro(const GrupoCaixa& g, const MembroTesouraria& m)
{
    if (g.rd != m.rd || !noEscopo(g, m.escopo))
        return false;
    if (m.rd == 4)
        return g.oe == 4 || g.oe == 6;
    return g.oe == m.oe && (m.rd != 2 || g.comRestos == m.comRestos);
}

void postarMembro(EstadoAtualizacao& e, const MembroTesouraria& m)
{
    // Summed per accounts, kind and month, in that order.
    std::map<std::tuple<int, int, int, int>, Currency> somas;
    for (const GrupoCaixa& g : gruposCaixa(e))
        if (doMembro(g, m))
            somas[{g.codConta, g.chave, g.tipo, g.mes}] += m.somaVlEmp ? g.vlEmp : g.valor;
    e.iniciarProgresso(int(somas.size()));
    for (const auto& [k, valor] : somas) {
        const auto& [codConta, chave, tipo, mes] = k;
        const ResultadoConta a = postar(e, m, m.ladoConta, codConta, tipo, mes, valor);
        if (!a)
            e.linha(m.prefixo + a.MensagemErroAtualizacao);
        const ResultadoConta b = postar(e, m, oposto(m.ladoConta), chave, tipo, mes, valor);
        if (!b)
            e.linha(m.prefixo + b.MensagemErroAtualizacao);
        else
            avisoSagres(e, m, *b.conta);
        e.avancar();
    }
}

const QString kSqlRestosAPagar = QStringLiteral(R"(select NEMP, ANO, NDESP from TBRESTOSAPG)");
// The months of the exercise up to the competência's (MMAA is "MMYYYY" of
// the one exercise the database holds).
const QString kSqlCancelamentosRestos =
    QStringLiteral(R"(select NEMP, ANO, VALOR from TBCANCEL_RESTOS where MMAA <= :competencia order by ANO)");

// Cancellations of restos a pagar up to the competência, like every other
// column, into the liability account of their year: "211110101" for the
// elements of personnel and benefits, "213110199" for every other element.
void cancelamentosRestosAPagar(EstadoAtualizacao& e)
{
    QHash<QString, QString> elementos; // "NEMP;ANO" -> expense element
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlRestosAPagar);
    e.abrir(q);
    for (; !q.eof(); q.next())
        elementos.insert(q.field(QStringLiteral("NEMP")).asString() + u';' +
                             q.field(QStringLiteral("ANO")).asString().trimmed(),
                         q.field(QStringLiteral("NDESP")).asString().mid(4, 2));
    q.setSql(kSqlCancelamentosRestos);
    q.bind(QStringLiteral("competencia"), e.p.competencia);
    e.abrir(q);
    static const QStringList kElementosPessoal{QStringLiteral("06"), QStringLiteral("13"), QStringLiteral("34"),
                                               QStringLiteral("94"), QStringLiteral("95")};
    for (; !q.eof(); q.next()) {
        const QString ano = q.field(QStringLiteral("ANO")).asString().trimmed();
        const auto el = elementos.constFind(q.field(QStringLiteral("NEMP")).asString() + u';' + ano);
        if (el == elementos.cend())
            continue;
        const QString pcasp =
            kElementosPessoal.contains(*el) ? QStringLiteral("211110101") : QStringLiteral("213110199");
        if (ContaAtualizacao* c = e.contas.porPcaspAno(pcasp, ano))
            c->vcancelamentodeb += q.field(QStringLiteral("VALOR")).asCurrency();
    }
}

// Cancellation entries (RD 4, OE 5): debit cancellation of CODCONTA, credit
// cancellation of CHAVE, whatever the month up to the competência.
void lancamentosCancelamento(EstadoAtualizacao& e)
{
    for (const GrupoCaixa& g : gruposCaixa(e)) {
        if (g.rd != 4 || g.oe != 5 || !g.escopoTipo)
            continue;
        if (ContaAtualizacao* c = e.contas.porCodigo(g.codConta))
            c->vcancelamentodeb += g.valor;
        if (ContaAtualizacao* c = e.contas.porCodigo(g.chave))
            c->vcancelamentocred += g.valor;
    }
}

} // namespace

const std::vector<GrupoCaixa>& gruposCaixa(EstadoAtualizacao& e)
{
    if (!e.leituras)
        e.leituras = std::make_shared<LeiturasAtualizacao>();
    std::optional<std::vector<GrupoCaixa>>& lidos = e.leituras->caixa;
    if (lidos)
        return *lidos;
    const EscopoCaixa escopo(e);
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlCaixa);
    q.bind({{QStringLiteral("mes"), e.mes}, {QStringLiteral("competencia"), e.p.competencia}});
    e.abrir(q);
    std::vector<GrupoCaixa> grupos;
    grupos.reserve(q.recordCount());
    const auto opcional = [](const db::Value& v) { return v.isNull() ? std::nullopt : std::optional<int>(v.asInt()); };
    for (; !q.eof(); q.next()) {
        GrupoCaixa g;
        g.rd = q.field(0).asInt();
        g.oe = q.field(1).asInt();
        g.codConta = q.field(2).asInt();
        g.chave = q.field(3).asInt();
        g.tipo = q.field(4).asInt();
        g.mes = q.field(5).asInt();
        g.mmaa = q.field(6).asString();
        g.ateCompetencia = q.field(7).asInt() == 1;
        if (!q.field(8).isNull())
            g.codReceita = q.field(8).asString();
        g.tipoLanRec = opcional(q.field(9));
        g.nemp = opcional(q.field(10));
        g.comRestos = q.field(11).asInt() == 1;
        g.escopoConta = escopo.conta(g.codConta);
        g.escopoContaOuChave = g.escopoConta || escopo.conta(g.chave);
        g.escopoTipo = escopo.tipo(g.tipo);
        g.valor = q.field(12).asCurrency();
        g.vlEmp = q.field(13).asCurrency();
        grupos.push_back(std::move(g));
    }
    lidos = std::move(grupos);
    return *lidos;
}

void AtualizarAberturaPatrimonial(EstadoAtualizacao& e)
{
    postarMembro(e, kAbertura);
}

void AtualizarReceitaExtra(EstadoAtualizacao& e)
{
    postarMembro(e, kReceitaExtra);
}

void AtualizarDespesaExtra(EstadoAtualizacao& e)
{
    postarMembro(e, kDespesaExtra);
}

void AtualizarDespesaExtraRP(EstadoAtualizacao& e)
{
    postarMembro(e, kDespesaExtraRP);
}

void AtualizarTransferencia(EstadoAtualizacao& e)
{
    postarMembro(e, kTransferencia);
}

void AtualizarLancamentoContabil(EstadoAtualizacao& e)
{
    cancelamentosRestosAPagar(e);
    postarMembro(e, kLancamentoContabil);
    lancamentosCancelamento(e);
}

} // namespace tavrin::atualizacao
