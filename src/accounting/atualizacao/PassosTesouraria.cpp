// The treasury steps: every tbCaixa row names two accounts, CODCONTA and
// CHAVE, and its amount is posted to each of them on opposite sides. The
// rows are summed per accounts, kind and month, the only things a posting
// depends on.
#include "accounting/atualizacao/PassosAtualizacao.h"

#include "db/Query.h"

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
    const char* condicao; // after "where"
    const char* soma;     // the summed column
    FormaEscopo escopo;
    Lado ladoConta; // side of CODCONTA; CHAVE takes the other
    Modo modo;
    QString prefixo;
    Sagres sagres;
};

const MembroTesouraria kAbertura{
    "RD = 0 and OE = 0", "VALOR",        FormaEscopo::TipoLancamento,
    Lado::Debito,        Modo::Abertura, QStringLiteral("Atualização Abertura - Patrimonial - "),
    Sagres::Nenhum};
const MembroTesouraria kReceitaExtra{"RD = 1 and OE = 2", "VALOR",
                                     FormaEscopo::Conta,  Lado::Debito,
                                     Modo::PorTipo,       QStringLiteral("Atualização Receita Extra Arrecadada - "),
                                     Sagres::Receita};
const MembroTesouraria kDespesaExtra{"RD = 2 and OE = 2 and NEMP_RP is null",
                                     "VALOR",
                                     FormaEscopo::Conta,
                                     Lado::Credito,
                                     Modo::PorTipo,
                                     QStringLiteral("Atualização Despesa Extra Paga - "),
                                     Sagres::Despesa};
const MembroTesouraria kDespesaExtraRP{"RD = 2 and OE = 2 and NEMP_RP is not null",
                                       "VL_EMP",
                                       FormaEscopo::Conta,
                                       Lado::Credito,
                                       Modo::PorTipo,
                                       QStringLiteral("Atualização Despesa Extra Paga (Restos a Pagar) - "),
                                       Sagres::Nenhum};
const MembroTesouraria kTransferencia{
    "RD = 3 and OE = 3", "VALOR",       FormaEscopo::ContaOuChave,
    Lado::Credito,       Modo::PorTipo, QStringLiteral("Atualização Transferência entre Contas - "),
    Sagres::Nenhum};
const MembroTesouraria kLancamentoContabil{"RD = 4 and (OE = 4 or OE = 6)",
                                           "VALOR",
                                           FormaEscopo::TipoLancamento,
                                           Lado::Debito,
                                           Modo::SempreSomando,
                                           QStringLiteral("Atualização Lançamento Contábil - "),
                                           Sagres::Nenhum};

// The member's rows summed per accounts, kind and month, up to the competência month.
QString sqlMembro(const MembroTesouraria& m, const QString& escopo)
{
    return QStringLiteral("select CODCONTA, CHAVE, TPLANCAMENTO, extract(month from DATAMOV) MES, sum(%1) VL_SOMA "
                          "from TBCAIXA where %2 and extract(month from DATAMOV) <= :mes %3 "
                          "group by CODCONTA, CHAVE, TPLANCAMENTO, extract(month from DATAMOV) "
                          "order by CODCONTA, CHAVE, TPLANCAMENTO, 4")
        .arg(QLatin1String(m.soma), QLatin1String(m.condicao), escopo);
}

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

void postarMembro(EstadoAtualizacao& e, const MembroTesouraria& m)
{
    db::Params params{{QStringLiteral("mes"), e.mes}};
    const QString escopo = escopoCaixa(e.p, m.escopo, params);
    db::Query q(e.banco, &e.t);
    q.setSql(sqlMembro(m, escopo));
    q.bind(params);
    e.abrir(q);
    e.iniciarProgresso(q.recordCount());
    for (; !q.eof(); q.next()) {
        const int tipo = q.field(QStringLiteral("TPLANCAMENTO")).asInt();
        const int mes = q.field(QStringLiteral("MES")).asInt();
        const Currency valor = q.field(QStringLiteral("VL_SOMA")).asCurrency();
        const ResultadoConta a =
            postar(e, m, m.ladoConta, q.field(QStringLiteral("CODCONTA")).asInt(), tipo, mes, valor);
        if (!a)
            e.linha(m.prefixo + a.MensagemErroAtualizacao);
        const ResultadoConta b =
            postar(e, m, oposto(m.ladoConta), q.field(QStringLiteral("CHAVE")).asInt(), tipo, mes, valor);
        if (!b)
            e.linha(m.prefixo + b.MensagemErroAtualizacao);
        else
            avisoSagres(e, m, *b.conta);
        e.avancar();
    }
}

const QString kSqlRestosAPagar = QStringLiteral(R"(select NEMP, ANO, NDESP from TBRESTOSAPG)");
const QString kSqlCancelamentosRestos = QStringLiteral(R"(select NEMP, ANO, VALOR from TBCANCEL_RESTOS order by ANO)");

// Cancellations of restos a pagar into the liability account of their year:
// "211110101" for the elements of personnel and benefits, "213110199" for
// every other element.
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
    db::Params params{{QStringLiteral("mes"), e.mes}};
    const QString escopo = escopoCaixa(e.p, FormaEscopo::TipoLancamento, params);
    db::Query q(e.banco, &e.t);
    q.setSql(QStringLiteral("select CODCONTA, CHAVE, sum(VALOR) VL_SOMA from TBCAIXA where RD = 4 and OE = 5 "
                            "and extract(month from DATAMOV) <= :mes %1 group by CODCONTA, CHAVE")
                 .arg(escopo));
    q.bind(params);
    e.abrir(q);
    for (; !q.eof(); q.next()) {
        const Currency valor = q.field(QStringLiteral("VL_SOMA")).asCurrency();
        if (ContaAtualizacao* c = e.contas.porCodigo(q.field(QStringLiteral("CODCONTA")).asInt()))
            c->vcancelamentodeb += valor;
        if (ContaAtualizacao* c = e.contas.porCodigo(q.field(QStringLiteral("CHAVE")).asInt()))
            c->vcancelamentocred += valor;
    }
}

} // namespace

QString escopoCaixa(const ParametrosAtualizacao& p, FormaEscopo forma, db::Params& params)
{
    static const QString kContasDoGrupo =
        QStringLiteral("(select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo_escopo)");
    static const QString kContasSemIncorporadas =
        QStringLiteral("(select CODIGO from TBPCONTAS where GRUPO_CONTA not in "
                       "(select GRUPO_CONT from TBORGAO where INCORPORADO = 'S'))");
    static const QString kGruposIncorporados =
        QStringLiteral("(select GRUPO_CONT from TBORGAO where INCORPORADO = 'S')");
    if (p.indiceEscopo != GrupoTrabalho && p.indiceEscopo != UnidadeGestora)
        return {};
    const bool grupo = p.indiceEscopo == GrupoTrabalho;
    if (grupo)
        params.push_back({QStringLiteral("grupo_escopo"), p.grupoTrabalho});
    switch (forma) {
    case FormaEscopo::Conta:
        return QStringLiteral(" and CODCONTA in ") + (grupo ? kContasDoGrupo : kContasSemIncorporadas);
    case FormaEscopo::ContaOuChave: {
        const QString contas = grupo ? kContasDoGrupo : kContasSemIncorporadas;
        return QStringLiteral(" and (CODCONTA in ") + contas + QStringLiteral(" or CHAVE in ") + contas +
               QStringLiteral(")");
    }
    case FormaEscopo::TipoLancamento:
        break;
    }
    return grupo ? QStringLiteral(" and TPLANCAMENTO = :grupo_escopo")
                 : QStringLiteral(" and TPLANCAMENTO not in ") + kGruposIncorporados;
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
