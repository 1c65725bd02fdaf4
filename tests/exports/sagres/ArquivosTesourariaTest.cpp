// The liquidation, payment, retention, revenue, extra-budget and transfer
// files of the small generated years read back by their tables: per file
// the lines and their amounts against the summary counters and against a
// sum over the same selection written here in SQL.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2021.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Lines and amount by the selection each file is made of.
const QString kSqlLiquidacao =
    QStringLiteral("select count(*), sum(VALOR) from TBLIQUIDACAO where MMAA = :c and ORGAO in "
                   "(select CODIGO from TBORGAO where UND_GESTORA = :ug)");
// The unit is reached through ORGAO: a row counts when its ORGAO is one of the codes TBORGAO lists
// under :ug, so a unit with several of them gets the rows of all.
const QString kSqlEstornoLiquidacao =
    QStringLiteral("select count(*), sum(VALOR) from TBESTORNOLIQ where MMAA = :c and ORGAO in "
                   "(select CODIGO from TBORGAO where UND_GESTORA = :ug)");
// Sums VL_EMP, not VALOR. A row must pass two tests of belonging to the unit: its NEMP through
// TBEMPENHO and its CODCONTA through the account group. The account must also have TIPOCONTA '1'
// and a CONTA, so an entry on another kind of account is not expected in the file.
const QString kSqlPagamentos = QStringLiteral(R"(
select count(*), sum(VL_EMP) from TBCAIXA where MMAA = :c and RD = 2 and OE = 1 and TPLANCAMENTO = 1
   and NEMP in (select NEMP from TBEMPENHO where ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug))
   and CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1' and CONTA is not null
                      and GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)))");
// The counterpart with TPLANCAMENTO = 2 has no condition on CODCONTA: a reversal counts whatever
// account it was made on, as long as its NEMP belongs to the unit.
const QString kSqlEstornoPagamento = QStringLiteral(R"(
select count(*), sum(VL_EMP) from TBCAIXA where MMAA = :c and RD = 2 and OE = 1 and TPLANCAMENTO = 2
   and NEMP in (select NEMP from TBEMPENHO where ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug)))");
// A line per retention but "Outras Consignações", summed per payment into
// one line when positive.
const QString kSqlRetencao = QStringLiteral(R"(
select sum(n), sum(v) from (
  select count(*) n, sum(c.VALOR) v from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
   where c.MMAA = :c and %1 and p.RETENCAO not in ('0', '5')
     and c.NEMP in (select NEMP from TBEMPENHO where ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug))
  union all
  select count(*), sum(s) from (
    select sum(c.VALOR) s from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
     where c.MMAA = :c and %1 and p.RETENCAO = '5'
       and c.NEMP in (select NEMP from TBEMPENHO where ORGAO in
                        (select CODIGO from TBORGAO where UND_GESTORA = :ug))
     group by c.NEMP, c.PARCELA) where s > 0))");
// %1 is RD and %2 is TPLANCAMENTO. Each row is one line. With RD = 2 the larger of the two amounts
// counts: VALOR 100 and VL_EMP 120 give 120. With RD = 1, or when VL_EMP is null, it is VALOR.
const QString kSqlExtra = QStringLiteral(R"(
select count(*), sum(iif(RD = 2 and VL_EMP > VALOR, VL_EMP, VALOR)) from TBCAIXA
 where MMAA = :c and RD = %1 and OE = 2 and TPLANCAMENTO = %2
   and CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                      (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)))");
// One line per CONTABIL_PCASP and TPLANCAMENTO, so reversals are groups of their own in the same
// selection. The larger amount is picked after summing, not row by row: for RD = 2, rows with
// VALOR 100 and 50 and VL_EMP 0 and 80 give 150 against 80, hence 150, where kSqlExtra would give
// 100 + 80 = 180.
const QString kSqlExtra2018 = QStringLiteral(R"(
select count(*), sum(iif(RD = 2 and b > v, b, v)) from (
  select c.RD, sum(c.VALOR) v, sum(c.VL_EMP) b from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
   where c.MMAA = :c and c.RD = %1 and c.OE = 2
     and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                          (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug))
   group by c.RD, p.CONTABIL_PCASP, c.TPLANCAMENTO))");
// %1 is the column holding the partner's account, %2 the column holding the unit's own account and
// %3 is TPLANCAMENTO. Grouping by the partner's account makes one line of all its rows in the
// month.
const QString kSqlTransferencias = QStringLiteral(R"(
select count(*), sum(v) from (
  select sum(c.VALOR) v from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.%1
   where c.MMAA = :c and c.RD = 3 and c.TPLANCAMENTO = %3
     and p.TRANSFERENCIA between 1 and 89 and p.UG_SAGRES is not null
     and c.%2 in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                    (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug))
   group by p.CODIGO))");

// Counts and amounts are added separately and nothing is netted, so a reversal adds its lines and
// its amount like an entry does.
SomaSelecao operator+(SomaSelecao a, const SomaSelecao& b)
{
    return {a.linhas + b.linhas, a.valor + b.valor};
}

// One file to check: how to write it, the layout to read it with and what the database says it
// must hold. The tests build it by position, so the order of the fields matters, and a file
// without a counter that needs an encoding has to spell out the nullptr. The layout and the
// counter are only pointed at and must outlive the entry.
struct ArquivoLido {
    QString nome;
    std::function<ResultadoSagres(ISagres&, const QString&)> escrever;
    const RecordLayout* layout;
    std::function<SomaSelecao(db::Database&, const QString&)> esperado; // by the competência
    // Left null for a file whose counter is not compared; lerDeVolta then checks only the lines
    // read and the selection.
    const ContadorSagres* contador = nullptr;
    Codificacao codificacao = Codificacao::Utf8;
};

// Turns a selection into the function ArquivoLido expects, with the unit fixed to kUnidadeSagres.
std::function<SomaSelecao(db::Database&, const QString&)> por(const QString& sql)
{
    // The text is captured by value because callers pass temporaries such as
    // kSqlExtra.arg(1).arg(1), which are gone by the time the function runs.
    return [sql](db::Database& b, const QString& c) { return somaSelecao(b, sql, c, kUnidadeSagres); };
}

std::function<SomaSelecao(db::Database&, const QString&)> transferencias(bool recebida)
{
    // Received: the partner on CODCONTA for the entries, on CHAVE for the
    // reversals; granted the other way round.
    const QString entradas =
        recebida ? kSqlTransferencias.arg("CODCONTA", "CHAVE", "1") : kSqlTransferencias.arg("CHAVE", "CODCONTA", "1");
    // The three-string arg fills %1, %2 and %3 in one pass. For received transfers this gives the
    // partner on CHAVE, the unit's account on CODCONTA and TPLANCAMENTO = 2.
    const QString estornos =
        recebida ? kSqlTransferencias.arg("CHAVE", "CODCONTA", "2") : kSqlTransferencias.arg("CODCONTA", "CHAVE", "2");
    // Two queries rather than one, since the columns swap roles between entries and reversals. A
    // partner account with both in the month therefore counts as two lines, one from each query.
    return [=](db::Database& b, const QString& c) {
        return somaSelecao(b, entradas, c, kUnidadeSagres) + somaSelecao(b, estornos, c, kUnidadeSagres);
    };
}

// Writes each file, reads it back and compares it with the selection and, where there is one, the
// counter. The expected sums are added to total, which the caller keeps across months. It returns
// void because the ASSERT macros need that.
void lerDeVolta(db::Database& banco, ISagres& g, const QString& competencia, const PastaArquivosTeste& pasta,
                const std::vector<ArquivoLido>& arquivos, SomaSelecao& total)
{
    for (const ArquivoLido& a : arquivos) {
        SCOPED_TRACE((competencia + u' ' + a.nome).toStdString());
        // The name is the unit, the competência and the file's own name, as in
        // 032021Liquidacao.txt after the unit, so the months of one test do not overwrite each
        // other in the shared folder.
        const QString caminho = pasta.arquivo(kUnidadeSagres + competencia + a.nome + QStringLiteral(".txt"));
        const ResultadoSagres r = a.escrever(g, caminho);
        // A failed write leaves nothing worth reading, so this ends the function and skips the
        // month's remaining files. The caller's loop still goes on to the next month.
        ASSERT_TRUE(r) << r.motivo.toStdString();
        const std::vector<RegistroLido> linhas = lerArquivoSagres(caminho, *a.layout, a.codificacao);
        Currency soma;
        // Each layout in the table must have the fields UnidadeGestora and Valor, as both are read
        // from every line.
        for (const RegistroLido& l : linhas) {
            EXPECT_EQ(l.texto(QStringLiteral("UnidadeGestora")), kUnidadeSagres);
            soma += *l.valor(QStringLiteral("Valor"));
        }
        const SomaSelecao esperado = a.esperado(banco, competencia);
        // Count and amount are compared separately: a line split in two keeps the sum and shows
        // only in the count.
        EXPECT_EQ(int(linhas.size()), esperado.linhas);
        EXPECT_EQ(soma, esperado.valor);
        // The counters are shared by all the months of a test, so they must hold this month's
        // figures alone after the write. A writer that added to the previous month's figures would
        // fail here.
        if (a.contador) {
            EXPECT_EQ(a.contador->qtd, esperado.linhas);
            EXPECT_EQ(a.contador->vl, esperado.valor);
        }
        // Adds what the database expects, so the caller can tell that the comparisons were not all
        // zero against zero.
        total = total + esperado;
    }
}

// The six files both years have in common. Only the two reversal layouts and the encoding change
// with the year. The layouts are kept by address, so the arguments must outlive the returned list.
std::vector<ArquivoLido> arquivosMovimento(const RecordLayout& estornoPagamento, const RecordLayout& estornoRetencao,
                                           Codificacao codificacao)
{
    ContadoresSagres& k = contadoresSagres();
    // Replaces %1 in both halves of kSqlRetencao, since arg fills every occurrence of the lowest
    // marker. The c. prefix is the TBCAIXA alias used in both.
    const QString retencao = QStringLiteral("c.RETENCAO = 'S' and c.TPLANCAMENTO = 1");
    // Reversals are found by RD and TPLANCAMENTO, without asking for RETENCAO = 'S' on the entry;
    // the condition on the account's RETENCAO still applies.
    const QString estornoRet = QStringLiteral("c.RD = 1 and c.TPLANCAMENTO = 2");
    return {
        {QStringLiteral("Liquidacao"),
         [](ISagres& g, const QString& f) { return g.Liquidacao(f, std::nullopt, false); }, &layoutLiquidacao(),
         por(kSqlLiquidacao), &k.Liquidacao, codificacao},
        {QStringLiteral("EstornoLiquidacao"),
         [](ISagres& g, const QString& f) { return g.EstornoLiquidacao(f, std::nullopt); }, &layoutEstornoLiquidacao(),
         por(kSqlEstornoLiquidacao), nullptr, codificacao},
        {QStringLiteral("Pagamentos"), [](ISagres& g, const QString& f) { return g.Pagamentos(f, std::nullopt); },
         &layoutPagamentos(), por(kSqlPagamentos), &k.Pagamentos, codificacao},
        {QStringLiteral("EstornoPagamento"),
         [](ISagres& g, const QString& f) { return g.EstornoPagamento(f, std::nullopt); }, &estornoPagamento,
         por(kSqlEstornoPagamento), &k.EstPag, codificacao},
        {QStringLiteral("Retencao"), [](ISagres& g, const QString& f) { return g.Retencao(f, std::nullopt); },
         &layoutRetencao(), por(kSqlRetencao.arg(retencao)), &k.Retencao, codificacao},
        {QStringLiteral("EstornoRetencao"),
         [](ISagres& g, const QString& f) { return g.EstornoRetencao(f, std::nullopt); }, &estornoRetencao,
         por(kSqlRetencao.arg(estornoRet)), nullptr, codificacao},
    };
}

} // namespace

TEST(ArquivosTesouraria, De2021LidosDeVoltaComOsContadoresEASomaDoBanco)
{
    db::Database& banco = anoGeradoSagres(2021);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("tesouraria2021"));
    ContadoresSagres& k = contadoresSagres();
    std::vector<ArquivoLido> arquivos =
        arquivosMovimento(layoutEstornoPagamento2020(), layoutEstornoRetencao2019(), Codificacao::Utf8);
    // Files whose layout or selection is particular to this year. In kSqlExtra the first arg sets
    // RD and the second TPLANCAMENTO, so arg(1).arg(2) selects the reversals of revenue. The last
    // two fields are left at their defaults where no counter is compared and the file is UTF-8.
    const std::vector<ArquivoLido> mensais = {
        {QStringLiteral("ReceitaExtra"), [](ISagres& g, const QString& f) { return g.ReceitaExtra(f); },
         &layoutExtraOrcamentaria2019(), por(kSqlExtra.arg(1).arg(1)), &k.RecExtra},
        {QStringLiteral("DespesaExtra"), [](ISagres& g, const QString& f) { return g.DespesaExtra(f); },
         &layoutExtraOrcamentaria2019(), por(kSqlExtra.arg(2).arg(1)), &k.DespExtra},
        {QStringLiteral("EstornoReceitaExtra"),
         [](ISagres& g, const QString& f) { return g.EstornoReceitaExtraOrcamentaria(f); },
         &layoutEstornoExtraOrcamentaria(), por(kSqlExtra.arg(1).arg(2))},
        {QStringLiteral("EstornoDespesaExtra"),
         [](ISagres& g, const QString& f) { return g.EstornoDespesaExtraOrcamentaria(f); },
         &layoutEstornoExtraOrcamentaria(), por(kSqlExtra.arg(2).arg(2))},
        {QStringLiteral("TransfRecebida"), [](ISagres& g, const QString& f) { return g.TransfRecebida(f); },
         &layoutTransferencia(), transferencias(true)},
        {QStringLiteral("TransfConcedida"), [](ISagres& g, const QString& f) { return g.TransfConcedida(f); },
         &layoutTransferencia(), transferencias(false)},
    };
    arquivos.insert(arquivos.end(), mensais.begin(), mensais.end());
    SomaSelecao total;
    SomaSelecao concedidas;
    for (const QString mes : {QStringLiteral("03"), QStringLiteral("08"), QStringLiteral("12")}) {
        const QString competencia = mes + QStringLiteral("2021");
        // The competência is given at construction, so each month needs its own exporter.
        TSagres2021 g({&banco, competencia, kUnidadeSagres});
        lerDeVolta(banco, g, competencia, pasta, arquivos, total);
        // Counted apart from total, which other files could make positive even if no transfer had
        // been granted.
        concedidas = concedidas + transferencias(false)(banco, competencia);
    }
    EXPECT_GT(total.linhas, 0);
    // The executive grants the other units' monthly shares on passage
    // accounts naming them, so its TransfConcedida file has lines.
    EXPECT_GT(concedidas.linhas, 0);
}

TEST(ArquivosTesouraria, De2018MensaisEmWindows1252EExtraPorConta)
{
    db::Database& banco = anoGeradoSagres(2018);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("tesouraria2018"));
    ContadoresSagres& k = contadoresSagres();
    std::vector<ArquivoLido> arquivos =
        arquivosMovimento(layoutEstornoPagamento2019(), layoutEstornoRetencao2018(), Codificacao::Windows1252);
    // The extra-budget files use the selection grouped by account, which covers entries and
    // reversals together and so takes only RD as argument.
    const std::vector<ArquivoLido> mensais = {
        {QStringLiteral("ReceitaExtra"), [](ISagres& g, const QString& f) { return g.ReceitaExtra(f); },
         &layoutExtraOrcamentaria2018(), por(kSqlExtra2018.arg(1)), &k.RecExtra, Codificacao::Windows1252},
        {QStringLiteral("DespesaExtra"), [](ISagres& g, const QString& f) { return g.DespesaExtra(f); },
         &layoutExtraOrcamentaria2018(), por(kSqlExtra2018.arg(2)), &k.DespExtra, Codificacao::Windows1252},
        {QStringLiteral("TransfRecebida"), [](ISagres& g, const QString& f) { return g.TransfRecebida(f); },
         &layoutTransferencia(), transferencias(true), nullptr, Codificacao::Windows1252},
    };
    arquivos.insert(arquivos.end(), mensais.begin(), mensais.end());
    SomaSelecao total;
    SomaSelecao extra;
    for (const QString mes : {QStringLiteral("03"), QStringLiteral("11")}) {
        const QString competencia = mes + QStringLiteral("2018");
        TSagres2018 g({&banco, competencia, kUnidadeSagres});
        lerDeVolta(banco, g, competencia, pasta, arquivos, total);
        extra = extra + por(kSqlExtra2018.arg(1))(banco, competencia);
        // No reversal files in 2018.
        const QString estorno = pasta.arquivo(competencia + QStringLiteral("EstornoReceitaExtra.txt"));
        // Both calls must report success and yet write nothing. They share one path, so the single
        // check after them covers both.
        EXPECT_TRUE(g.EstornoReceitaExtraOrcamentaria(estorno));
        EXPECT_TRUE(g.EstornoDespesaExtraOrcamentaria(estorno));
        EXPECT_FALSE(QFile::exists(estorno));
    }
    EXPECT_GT(total.linhas, 0);
    EXPECT_GT(extra.linhas, 0);
}

TEST(ArquivosTesouraria, ReceitaDoAnoGeradoPelaNaturezaNacionalDeOitoDigitos)
{
    // The generated year's STN codes have ten characters: the national
    // nature and the entity's two-digit detailing. The file carries the
    // nature, summed over its detailings, and adds up to the month's receipts.
    db::Database& banco = anoGeradoSagres(2021);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("receita10"));
    const QString arquivo = pasta.arquivo(QStringLiteral("ReceitaOrcamentaria.txt"));
    const ResultadoSagres r =
        TSagres2021({&banco, QStringLiteral("032021"), kUnidadeSagres}).ReceitaOrcamentaria(arquivo);
    ASSERT_TRUE(r) << r.motivo.toStdString();
    const std::vector<RegistroLido> linhas = lerArquivoSagres(arquivo, layoutReceitaOrcamentaria(), Codificacao::Utf8);
    // Without lines the loop below would check nothing and still pass.
    ASSERT_FALSE(linhas.empty());
    Currency soma;
    for (const RegistroLido& l : linhas) {
        // The pattern is anchored at both ends, so a ten-digit code left uncut fails as well as a
        // short one.
        const QString natureza = l.bruto(QStringLiteral("CodigoReceita"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{8}$")).match(natureza).hasMatch())
            << natureza.toStdString();
        soma += *l.valor(QStringLiteral("Valor"));
    }
    // Detailings of one nature merge: 1234567801 with 30 and 1234567802 with 20 make one line of
    // 50 under 12345678. They stay apart when TPLANCAMENTO, FT_EXERCICIO, TPPAGO or TIPO_LAN_REC
    // differ.
    const SomaSelecao esperado = somaSelecao(banco, QStringLiteral(R"(
select count(*), sum(v) from (
  select sum(c.VALOR) v from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA
   where r.VERSAO = '2' and c.MMAA = :c and c.RD = 1 and c.OE = 1
     and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                          (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug))
   group by substring(r.CODIGOSTN from 1 for 8), c.TPLANCAMENTO, c.FT_EXERCICIO, c.TPPAGO, c.TIPO_LAN_REC))"),
                                             QStringLiteral("032021"), kUnidadeSagres);
    // The count is what proves the merging, since unmerged detailings would add up to the same
    // amount.
    EXPECT_EQ(int(linhas.size()), esperado.linhas);
    EXPECT_EQ(soma, esperado.valor);
}

} // namespace tavrin::test
