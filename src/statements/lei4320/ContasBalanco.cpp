/*
 * Reads the stored account, appropriation and revenue totals that the balance builders work from,
 * and finishes their rows before they are written. Each reader runs one select and returns its
 * rows as plain structs in the select's order, so a builder can place amounts without going back
 * to the table. Accounts are read by column name because two tables feed the same struct, while
 * appropriations and revenues are read by position. The last step works on the rows in memory and
 * turns zero amounts into null.
 */
#include "statements/lei4320/ContasBalanco.h"

#include "db/Query.h"

namespace tavrin::lei4320 {

std::vector<ContaBalanco> lerContas(db::Database& banco, const QString& sql)
{
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    // A column the table lacks gives a negative index and so an empty text. The trimming matters
    // because the builders compare whole codes and prefixes.
    const auto texto = [&](const char* c) {
        const int i = q.fieldIndex(QString::fromLatin1(c));
        return i < 0 ? QString() : q.field(i).asString().trimmed();
    };
    const auto inteiro = [&](const char* c) {
        const int i = q.fieldIndex(QString::fromLatin1(c));
        return i < 0 ? 0 : q.field(i).asInt();
    };
    const auto quantia = [&](const char* c) {
        const int i = q.fieldIndex(QString::fromLatin1(c));
        return i < 0 ? Currency() : q.field(i).asCurrency();
    };
    std::vector<ContaBalanco> contas;
    contas.reserve(size_t(q.recordCount()));
    for (; !q.eof(); q.next()) {
        ContaBalanco c;
        c.codconta = texto("CODCONTA");
        c.descricao = texto("DESCRICAO");
        c.nrec = texto("NREC");
        c.rpexercicio = texto("RPEXERCICIO");
        c.codcontarpps = texto("CODCONTARPPS");
        c.extraorc = inteiro("EXTRAORC");
        c.transferencia = inteiro("TRANSFERENCIA");
        c.vanod = quantia("VANOD");
        c.vanoc = quantia("VANOC");
        c.valorantd = quantia("VALORANTD");
        c.valorantc = quantia("VALORANTC");
        c.debito = quantia("DEBITO");
        c.credito = quantia("CREDITO");
        c.vcancelamentodeb = quantia("VCANCELAMENTODEB");
        c.vcancelamentocred = quantia("VCANCELAMENTOCRED");
        contas.push_back(std::move(c));
    }
    return contas;
}

// clang-format off
const std::array<LinhaReceitaBalanco, 20> kReceitasBalanco{{
    {"1000000000", "Receita Correntes"},
    {"1100000000", "  Receita Tributária"},
    {"1200000000", "  Receita de Contribuição"},
    {"1300000000", "  Receita de Patrimonial"},
    {"1400000000", "  Receita de Agropecuária"},
    {"1500000000", "  Receita de Industrial"},
    {"1600000000", "  Receita de Serviço"},
    {"1700000000", "  Transferência Correntes"},
    {"1900000000", "  Outras Receitas Correntes"},
    {"2000000000", "Receita Capital"},
    {"2100000000", "  Operações de Crédito"},
    {"2200000000", "  Alienação de Bens"},
    {"2300000000", "  Amortização de Empréstimo"},
    {"2400000000", "  Transferências de Capital"},
    {"2500000000", "  Outras Receitas de Capital"},
    {"7000000000", "Receita Intra-Orçamentária"},
    {"7200000000", "  Contribuições Previdenciarias"},
    {"7900000000", "  Outras Receitas Correntes-Intra"},
    {"9000000000", "Receita de Deduções"},
    {"9100000000", "  Retenções da Dedução da Contribuição do FUMDEB"},
}};
// clang-format on

namespace {

// lerDotacoes reads these columns by position, so their order must stay that of the fields of
// DotacaoBalanco, from ndesp to veAtMes.
constexpr auto kSqlDotacoes = R"(
select NDESP, VL_LEIATUAL, VL_SUP, VL_ESP, VL_EXT, VL_ANU, VL_REMANCRED, VL_REMANDEB, VL_VEMES, VL_VEATMES
from TBLOADESPESAS where ANOLOA = :ano order by NDESP)";

// Positions 0, 1 and 2 fill codigo, valorLei and valorAteMes. Unlike the appropriations, the rows
// are not filtered by year.
constexpr auto kSqlReceitas = R"(
select CODIGO, VALORLEI, VALORATMES from TBRECFOR order by CODIGO)";

} // namespace

std::vector<DotacaoBalanco> lerDotacoes(db::Database& banco, const QString& ano)
{
    db::Query q(banco);
    q.setSql(QString::fromLatin1(kSqlDotacoes));
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    std::vector<DotacaoBalanco> d;
    d.reserve(size_t(q.recordCount()));
    for (; !q.eof(); q.next())
        d.push_back({q.field(0).asString().trimmed(), q.field(1).asCurrency(), q.field(2).asCurrency(),
                     q.field(3).asCurrency(), q.field(4).asCurrency(), q.field(5).asCurrency(), q.field(6).asCurrency(),
                     q.field(7).asCurrency(), q.field(8).asCurrency(), q.field(9).asCurrency()});
    return d;
}

std::vector<ReceitaBalanco> lerReceitas(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QString::fromLatin1(kSqlReceitas));
    q.open();
    std::vector<ReceitaBalanco> r;
    r.reserve(size_t(q.recordCount()));
    for (; !q.eof(); q.next())
        r.push_back({q.field(0).asString().trimmed(), q.field(1).asCurrency(), q.field(2).asCurrency()});
    return r;
}

// The number is padded to two digits in base 10, so 3 gives "VALOR03".
QString valor(int k)
{
    return QStringLiteral("VALOR%1").arg(k, 2, 10, QLatin1Char('0'));
}

// Changes the rows in place, so it belongs after the last sum and before the write. A column the
// row never received stays absent, and negative amounts are kept: a row with VALOR01 = 0 and
// VALOR02 = -120 ends with VALOR01 null and VALOR02 unchanged.
void anularZeros(LinhasRel01& linhas)
{
    for (int i = 0; i < linhas.tamanho(); ++i) {
        LinhasRel01::Linha& l = linhas[i];
        for (int k = 1; k <= 6; ++k) {
            const auto it = l.find(valor(k));
            if (it != l.end() && !it->second.isNull() && it->second.asCurrency().isZero())
                it->second = db::Value();
        }
    }
}

} // namespace tavrin::lei4320
