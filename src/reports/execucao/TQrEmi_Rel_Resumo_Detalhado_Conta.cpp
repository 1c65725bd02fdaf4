/*
 * Produces a plain-text summary of one account's movements, section by section, with a running
 * balance. A table describes the sections and their queries; consultaResumoDetalhado merges the
 * queries that share a key into a few statements and deals the results back to the sections.
 * corpoResumoDetalhado then turns the sections and the opening balance into lines of fixed width,
 * and linhasResumoDetalhado makes each line a row. The report class just prints those rows, so the
 * columns are aligned by counting characters, not by bands.
 */
#include "reports/execucao/TQrEmi_Rel_Resumo_Detalhado_Conta.h"

#include "db/Query.h"

#include <algorithm>
#include <map>

namespace tavrin {

using namespace report;

namespace {

// What a section's lines are grouped by: the revenue code, the CHAVE account, the commitment's
// NDESP, or nothing but a fixed text.
enum class Chave { Receita, Contrapartida, Natureza, Fixa };

struct Consulta {
    QString soma;     // the summed expression
    // Pasted into the statement as it stands, both in the sums and in the where, with c for
    // TBCAIXA.
    QString condicao; // besides the period and the account
    // Only the sign counts: above zero adds the sum to the balance, below zero takes it off, and
    // zero prints the amount and leaves the balance alone.
    int efeito;       // on the balance
};

struct Secao {
    const char* titulo;
    const char* rotuloTotal;
    // Chooses the amount's column, and for a Chave::Fixa section also the side of the transfer.
    bool debito;
    Chave chave;
    // Null except in the transfer sections, where it replaces the code and description of the
    // line.
    const char* textoFixo;
    int linhasBrancas;
    std::vector<Consulta> consultas;
};

// The sections in order. The account is CODCONTA, but CHAVE for the
// transfers received; the withheld amounts and the gross values inform
// without moving the balance. A reversal of an extra-budget revenue moves
// the bank only when it was not withheld, and a reversed budget payment
// gives back its net amount: the balance ends where the account's is.
const std::vector<Secao>& secoes()
{
    // The table is static and built on the first call, so its queries keep their addresses.
    // consultaResumoDetalhado depends on this: it stores pointers to them and finds them again in
    // a second walk over the table.
    const QString v = QStringLiteral("c.VALOR"), g = QStringLiteral("c.VL_EMP");
    static const std::vector<Secao> s = {
        {"Receita Orçamentária:",
         "     * TOTAL RECEITAS ORÇAMENTÁRIA R$",
         true,
         Chave::Receita,
         nullptr,
         2,
         {{v, "c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1 and c.RETENCAO = 'N'", 1}}},
        {"Receita Orçamentária (Dedução(-)):",
         "     * TOTAL RECEITAS ORÇAMENTÁRIA (RETIFIC.(-)) R$",
         true,
         Chave::Receita,
         nullptr,
         2,
         {{v, "c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC > 1 and c.RETENCAO = 'N'", -1}}},
        {"Receita Orçamentária (Estorno(-)):",
         "     * TOTAL RECEITAS ORÇAMENTÁRIA (ESTORNO(-)) R$",
         true,
         Chave::Receita,
         nullptr,
         2,
         {{v, "c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC = 1 and c.RETENCAO = 'N'", -1},
          {v, "c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1 and c.RETENCAO = 'N'", 1}}},
        {"Receita Orçamentária - Retida:",
         "     * TOTAL RECEITAS ORÇAMENTÁRIA RETIDA R$",
         true,
         Chave::Receita,
         nullptr,
         2,
         {{v, "c.RD = 1 and c.OE = 1 and c.RETENCAO = 'S'", 0}}},
        {"Receita Extraorçamentária:",
         "     * TOTAL RECEITAS EXTRAORÇAMENTÁRIA R$",
         true,
         Chave::Contrapartida,
         nullptr,
         2,
         {{v, "c.RD = 1 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.RETENCAO = 'N'", 1}}},
        {"Receita Extraorçamentária - Retida:",
         "     * TOTAL RECEITAS EXTRAORÇAMENTÁRIA RETIDA R$",
         true,
         Chave::Contrapartida,
         nullptr,
         2,
         {{v, "c.RD = 1 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.RETENCAO = 'S'", 0}}},
        {"Receita Extraorçamentária (Estorno(-)):",
         "     * TOTAL RECEITAS EXTRAORÇAMENTÁRIA (ESTORNO) R$",
         true,
         Chave::Contrapartida,
         nullptr,
         1,
         {{v, "c.RD = 1 and c.OE = 2 and c.TPLANCAMENTO <> 1 and c.RETENCAO = 'N'", -1},
          {v, "c.RD = 1 and c.OE = 2 and c.TPLANCAMENTO <> 1 and c.RETENCAO = 'S'", 0}}},
        {"Receita de Transferência:",
         "     * TOTAL RECEITAS DE TRANSFEREÊNCIA R$",
         true,
         Chave::Fixa,
         "    Receita de Tranferência ",
         2,
         {{v, "c.OE = 3", 1}}},
        {"Despesa Orçamentária (valor líquido):",
         "     * TOTAL DESPESAS ORÇAMENTÁRIA (Líquido) R$",
         false,
         Chave::Natureza,
         nullptr,
         2,
         {{v, "c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.NEMP is not null", -1}}},
        {"Despesa Orçamentária (valor bruto):",
         "     * TOTAL DESPESAS ORÇAMENTÁRIA (Bruto) R$",
         false,
         Chave::Natureza,
         nullptr,
         2,
         {{g, "c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.NEMP is not null", 0}}},
        {"Estorno de Despesa Orçamentária:",
         "     * TOTAL ESTORNO DE DESPESAS ORÇAMENTÁRIA R$",
         false,
         Chave::Natureza,
         nullptr,
         2,
         {{v, "c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO <> 1 and c.NEMP is not null", 1}}},
        {"Despesa Extraorçamentária (valor líquido):",
         "     * TOTAL DESPESAS EXTRAORÇAMENTÁRIA R$",
         false,
         Chave::Contrapartida,
         nullptr,
         2,
         {{v, "c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1", -1}}},
        {"Despesa Extraorçamentária (valor bruto):",
         "     * TOTAL DESPESAS EXTRAORÇAMENTÁRIA R$",
         false,
         Chave::Contrapartida,
         nullptr,
         2,
         {{v, "c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP_RP is null", 0},
          {g, "c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP_RP is not null", 0}}},
        {"Despesa Extraorçamentária (Estorno(-)) (valor líquido):",
         "     * TOTAL DESPESAS EXTRAORÇAMENTÁRIA (ESTORNO) R$",
         false,
         Chave::Contrapartida,
         nullptr,
         2,
         {{v, "c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO <> 1", 1}}},
        {"Despesa Extraorçamentária (Estorno(-)) (valor bruto):",
         "     * TOTAL DESPESAS EXTRAORÇAMENTÁRIA (ESTORNO) R$",
         false,
         Chave::Contrapartida,
         nullptr,
         2,
         {{v, "c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO <> 1 and c.NEMP_RP is null", 0},
          {g, "c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO <> 1 and c.NEMP_RP is not null", 0}}},
        {"Despesa de Transferência:",
         "     * TOTAL DESPESAS DE TRANSFEREÊNCIA R$",
         false,
         Chave::Fixa,
         "    Despesa de Tranferência",
         1,
         {{v, "c.OE = 3", -1}}},
    };
    return s;
}

// The queries of every section with the same key (and, for the
// transfers, the same side): one statement reads the account's movements
// once for all of them, each query its own sum and count (a key appears in
// a query's lines when one of its movements met the query's condition).
struct Leitura {
    Chave chave;
    // True for transfers received, where the account chosen is looked for in CHAVE instead of
    // CODCONTA.
    bool recebida;
    std::vector<const Consulta*> consultas;
};

// The result has CODIGO and DESCRICAO, then a pair of columns per query: with two queries, SOMA0,
// N0, SOMA1 and N1 are columns 2 to 5. The caller reads them by position, so the order must not
// change.
QString sqlLeitura(const Leitura& l)
{
    QString chave, descricao, juncao;
    switch (l.chave) {
    case Chave::Receita:
        chave = QStringLiteral("c.CODRECEITA");
        descricao = QStringLiteral("(select first 1 p.DESCRICAO from TBPCONTAS p where p.NREC = c.CODRECEITA)");
        break;
    case Chave::Contrapartida:
        chave = QStringLiteral("c.CHAVE");
        descricao = QStringLiteral("(select first 1 p.DESCRICAO from TBPCONTAS p where p.CODIGO = c.CHAVE)");
        break;
    case Chave::Natureza:
        chave = QStringLiteral("em.NDESP");
        descricao = QStringLiteral("(select first 1 n.DESCR from TBNDESP n where n.CODIGO = em.NDESP)");
        // An inner join, needed to reach NDESP. It starts with a blank because it is pasted right
        // after the alias c.
        juncao = QStringLiteral(" join TBEMPENHO em on em.NEMP = c.NEMP");
        break;
    case Chave::Fixa:
        // The key is the same column that is compared with the account, so a transfer reading
        // returns one row at most.
        chave = l.recebida ? QStringLiteral("c.CHAVE") : QStringLiteral("c.CODCONTA");
        descricao = QStringLiteral("cast(null as varchar(10))");
        break;
    }
    const QString conta = l.recebida ? QStringLiteral("c.CHAVE") : QStringLiteral("c.CODCONTA");
    QStringList somas, condicoes;
    for (size_t i = 0; i < l.consultas.size(); ++i) {
        const Consulta& c = *l.consultas[i];
        // The case has no else, so movements of the other queries give null and enter neither the
        // sum nor the count. The first arg call fills the condition and the expression, the second
        // puts the query's number in both %3.
        somas << QStringLiteral("sum(case when %1 then %2 end) as SOMA%3, count(case when %1 then 1 end) as N%3")
                     .arg(c.condicao, c.soma)
                     .arg(i);
        // The where accepts a movement that meets at least one of the conditions, so a key may
        // come back with a count of zero for some of the queries.
        condicoes << QLatin1Char('(') + c.condicao + QLatin1Char(')');
    }
    return QStringLiteral("select %1 as CODIGO, %2 as DESCRICAO, %3 from TBCAIXA c%4"
                          " where c.DATAMOV between :inicio and :fim and %5 = :conta and (%6)"
                          " group by %1 order by %1")
        .arg(chave, descricao, somas.join(QStringLiteral(", ")), juncao, conta, condicoes.join(QStringLiteral(" or ")));
}

QString preencher(const QString& texto, int n)
{
    // With truncation off, a description longer than the width stays whole and pushes the amounts
    // of its line to the right.
    return texto.leftJustified(n, QLatin1Char(' '), false);
}

// Right-aligned in `n` characters; a longer amount widens the line instead of losing digits.
QString campo(Currency v, int n)
{
    const QString t = v.format(u"#,##0.00");
    // A blank before a wider amount keeps it apart from the figure on its left.
    return t.size() >= n ? QLatin1Char(' ') + t : t.rightJustified(n, QLatin1Char(' '));
}

} // namespace

// Works in three steps: assign each query to a reading, run the readings, then walk the sections
// again to collect their lines. The table's sixteen sections need five statements this way:
// revenue, counterpart, expense nature and one for each side of the transfers.
std::vector<SecaoResumo> consultaResumoDetalhado(db::Database& banco, const SelecaoResumoDetalhado& sel)
{
    // Each query's reading and its place there, the readings in the order first met.
    std::vector<Leitura> leituras;
    std::map<const Consulta*, std::pair<size_t, int>> onde;
    for (const Secao& s : secoes()) {
        // The transfers received are the eighth section, on CHAVE.
        const bool recebida = s.chave == Chave::Fixa && s.debito;
        // Sections share a reading when key and side agree. The four budget revenue sections, for
        // instance, put their five queries into one statement.
        auto l = std::find_if(leituras.begin(), leituras.end(),
                              [&](const Leitura& x) { return x.chave == s.chave && x.recebida == recebida; });
        if (l == leituras.end())
            l = leituras.insert(leituras.end(), Leitura{s.chave, recebida, {}});
        for (const Consulta& c : s.consultas) {
            // The reading is stored by index because the vector may still grow and move its items.
            // The query's own index is the size before it is added, so this line must come before
            // the push_back.
            onde[&c] = {size_t(l - leituras.begin()), int(l->consultas.size())};
            l->consultas.push_back(&c);
        }
    }
    // Each reading's rows: key, description, then sum and count per query.
    std::vector<std::vector<std::vector<db::Value>>> linhas;
    for (const Leitura& l : leituras) {
        db::Query q(banco);
        q.setSql(sqlLeitura(l));
        q.bind({{QStringLiteral("inicio"), sel.inicio},
                {QStringLiteral("fim"), sel.fim},
                {QStringLiteral("conta"), sel.conta}});
        q.open();
        // One entry per reading, also when it has no rows: the indexes kept in "onde" count on the
        // two vectors running in parallel.
        linhas.push_back(q.takeRows());
    }

    std::vector<SecaoResumo> r;
    for (const Secao& s : secoes()) {
        SecaoResumo sr{QString::fromUtf8(s.titulo),
                       QString::fromUtf8(s.rotuloTotal),
                       s.debito,
                       s.textoFixo ? QString::fromUtf8(s.textoFixo) : QString(),
                       s.linhasBrancas,
                       {}};
        for (const Consulta& c : s.consultas) {
            // For the second query of a reading, i is 1: its sum is in column 4 and its count in
            // column 5. The test is on the count and not on the sum, so a key whose movements add
            // up to zero is still listed. In a section with two queries, a key found by both gets
            // two lines, each with its own effect.
            const auto [leitura, i] = onde.at(&c);
            for (const std::vector<db::Value>& x : linhas[leitura])
                if (x[size_t(3 + 2 * i)].asInteger() > 0)
                    sr.linhas.push_back({x[0].asString().trimmed(), x[1].asString().trimmed(),
                                         x[size_t(2 + 2 * i)].asCurrency(), c.efeito});
        }
        r.push_back(std::move(sr));
    }
    return r;
}

QStringList corpoResumoDetalhado(Currency saldoInicial, const std::vector<SecaoResumo>& secoes)
{
    // 104 is the full width of a line: 60 for the text and 44 for the amounts.
    const QString sublinhado(104, QLatin1Char('_'));
    QStringList l;
    l << QStringLiteral("                MOVIMENTAÇÃO DA CONTA                             DÉBITO         CRÉDITO  "
                        "      SALDO   ");
    l << sublinhado;
    l << QStringLiteral("                                                                          SALDO INICIAL R$") +
             campo(saldoInicial, 14);
    l << QString();
    Currency saldo = saldoInicial, debitos, creditos;
    for (const SecaoResumo& s : secoes) {
        l << s.titulo;
        Currency total, movimento;
        for (const LinhaResumo& x : s.linhas) {
            // A zero effect gives zero here, while the sum itself is still printed and totalled.
            const Currency efeito = x.efeito > 0 ? x.soma : x.efeito < 0 ? -x.soma : Currency();
            saldo += efeito;
            movimento += efeito;
            // The section's total adds the sums as printed, whatever their effect. In the budget
            // revenue reversals, sums of 100 with effect -1 and 30 with effect 1 print a total of
            // 130, while "movimento" ends at -70.
            total += x.soma;
            const QString texto = !s.textoFixo.isEmpty()
                                      ? s.textoFixo
                                      : QStringLiteral("   ") + x.chave + QStringLiteral(" - ") + x.descricao;
            // Either way the balance ends in column 104. The amount ends in column 74 for a debit
            // section and in column 90 for a credit one, because the widths 14 and 30 change
            // places.
            l << (s.debito ? preencher(texto, 60) + campo(x.soma, 14) + campo(saldo, 30)
                           : preencher(texto, 60) + campo(x.soma, 30) + campo(saldo, 14));
        }
        l << (s.debito ? preencher(s.rotuloTotal, 60) + campo(total, 14)
                       : preencher(s.rotuloTotal, 60) + campo(total, 30));
        // The totals move as the balance did: a debit section by its effect, a credit section against it.
        if (s.debito)
            debitos += movimento;
        else
            creditos -= movimento;
        for (int i = 0; i < s.linhasBrancas; ++i)
            l << QString();
    }
    l << sublinhado;
    // Opening balance plus debits less credits equals the final balance. Opening at 1000, a
    // receipt of 300, a payment of 120 and a payment reversal of 20 give debits of 300, credits of
    // 100 and a balance of 1200.
    l << QString(60, QLatin1Char(' ')) + campo(debitos, 14) + campo(creditos, 16) + campo(saldo, 14);
    l << sublinhado;
    return l;
}

// Blank lines become rows too, which keeps the spacing between sections in print.
std::shared_ptr<MemoryRowSource> linhasResumoDetalhado(const QStringList& corpo)
{
    auto r = std::make_shared<MemoryRowSource>();
    r->setColumns({QStringLiteral("LINHA")});
    for (const QString& l : corpo)
        r->addRow({l});
    return r;
}

// The font must have a fixed width, since the columns exist only as blanks inside LINHA. There are
// no sums to reset between prints: the amounts are already text when the rows arrive.
TQrEmi_Rel_Resumo_Detalhado_Conta::TQrEmi_Rel_Resumo_Detalhado_Conta() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrEmi_Rel_Resumo_Detalhado_Conta");
    detail.name = QStringLiteral("QRMemo1");
    // 104 columns of Liberation Mono 7 pt take 154 mm of the page's 190.
    detail.height = 3.2;
    detail.field(0, 0, page.contentWidth(), 3.2, QStringLiteral("LINHA"), {}, mono(7)).named(QStringLiteral("LINHA"));
}

} // namespace tavrin
