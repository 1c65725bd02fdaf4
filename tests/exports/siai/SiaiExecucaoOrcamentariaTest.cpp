// SIAI 2020 annexes 01, 08 and 10 over the small generated year: the files
// add up to the year's tables in every scope, and rows added to the year
// (removed again at the end of each test) move the columns they should.
#include "PastaArquivosTeste.h"
#include "LeituraSiai.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/siai/Anexo01_2020.h"
#include "exports/siai/Anexos08e10_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

namespace tavrin::test {

namespace {

// The managing unit as the year's tables code it in UND_GESTORA, distinct from the P038 that goes
// into codigoUnidade.
const QString kUnidade = QStringLiteral("201001");

// The bimester is derived from the competência's month by integer division: 05 and 06 both give 3,
// 01 gives 1 and 12 gives 6. The unit is set in the scope for each kind of generation, including
// the general one.
ValoresSiai valoresAno(TipoGeracaoSiai tipo, const QString& competencia = QStringLiteral("062020"))
{
    ValoresSiai v;
    v.ano = 2020;
    v.competencia = competencia;
    v.bimestre = (competencia.left(2).toInt() + 1) / 2;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA");
    v.momento = QDateTime(QDate(2020, 7, 1), QTime(8, 0, 0));
    v.versaoReceita = ctx().VersaoReceita;
    v.versaoFonte = ctx().VersaoFonte;
    v.escopo = {tipo, 1, kUnidade};
    return v;
}

// Sums straight from the tables, so an expected figure does not pass through the readers whose
// output it is compared with.
Currency soma(const QString& sql, const db::Params& p = {})
{
    return BancoAno().value(sql, p).asCurrency();
}

// Rows added by a test, removed when it ends whatever happened.
struct Limpeza {
    // Commands run in the order they were added, so rows that refer to others come first. A test
    // fills the list before its first insert; the destructor then clears up after a failed ASSERT
    // or an exception as well as after a normal end.
    QStringList comandos;
    ~Limpeza()
    {
        for (const QString& c : comandos)
            BancoAno().execute(c);
    }
};

// A commitment like `modelo`, its nature replaced when one is given.
void inserirEmpenho(int nemp, int modelo, const QString& mmaa, double valor, const QString& ndesp = {})
{
    // A row is copied from the model, so nothing is inserted when the model does not exist. DATA
    // stays the model's and only MMAA takes the test's month. An empty nature is bound as null,
    // which makes coalesce keep the model's own.
    BancoAno().execute(
        QStringLiteral("insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                       "NDESP, FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, "
                       "BENS, MMAA, DATACAD, ANOLOA, OPERADOR) "
                       "select :nemp, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                       "coalesce(:ndesp, NDESP), FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, :valor, "
                       "0, OBRA, BENS, :mmaa, DATACAD, ANOLOA, OPERADOR from TBEMPENHO where NEMP = :modelo"),
        {{QStringLiteral("nemp"), nemp},
         {QStringLiteral("ndesp"), ndesp.isEmpty() ? db::Value() : db::Value(ndesp)},
         {QStringLiteral("valor"), Currency::fromCents(std::llround(valor * 100))},
         {QStringLiteral("mmaa"), mmaa},
         {QStringLiteral("modelo"), modelo}});
}

void inserirAnulacao(int codigo, int nemp, const QString& mmaa, double valor)
{
    // Organ, year and date come from the commitment itself, so that row has to be inserted first;
    // without it the select finds nothing and no annulment is written.
    BancoAno().execute(
        QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                       "LIQUIDADO, MMAA, DATACAD, OPERADOR) select :codigo, NEMP, ORGAO, ANOLOA, DATA, "
                       ":valor, 'TESTE', 'N', :mmaa, DATACAD, OPERADOR from TBEMPENHO where NEMP = :nemp"),
        {{QStringLiteral("codigo"), codigo},
         {QStringLiteral("nemp"), nemp},
         {QStringLiteral("valor"), Currency::fromCents(std::llround(valor * 100))},
         {QStringLiteral("mmaa"), mmaa}});
}

// A receipt (1) or its reversal (2) like the cash row `modelo`.
void inserirRecebimento(int modelo, int tplancamento, const QString& mmaa, double valor, const QString& historico)
{
    // The new ID is the highest plus one, so a test cannot name it beforehand; the history text is
    // what marks the row for removal. Account, revenue code, source and launch kind follow the
    // model, which puts the amount in the model's own revenue line.
    BancoAno().execute(
        QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, "
                       "OE, HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, TPPAGO, TIPO_LAN_REC, ID) "
                       "select CODIGO, CHAVE, CODCONTA, :tp, CODRECEITA, DATAMOV, :valor, RD, OE, :historico, "
                       "RETENCAO, :mmaa, DATACAD, OPERADOR, TPPAGO, TIPO_LAN_REC, (select max(ID) + 1 from TBCAIXA) "
                       "from TBCAIXA where ID = :modelo"),
        {{QStringLiteral("tp"), tplancamento},
         {QStringLiteral("valor"), Currency::fromCents(std::llround(valor * 100))},
         {QStringLiteral("historico"), historico},
         {QStringLiteral("mmaa"), mmaa},
         {QStringLiteral("modelo"), modelo}});
}

Currency reais(double r)
{
    return Currency::fromCents(std::llround(r * 100));
}

// The amount of fourteen characters at the position (from 1).
Currency valorEm(const QString& linha, int inicio)
{
    // The slice is read as a record with a single field, so signs and digits go through the same
    // parser as whole records. The layout is static because this runs for eight amounts on each
    // budget line.
    static const RecordLayout valor{
        QStringLiteral("valor"), 14, {{QStringLiteral("Valor"), 1, 14, Kind::Money, column(QStringLiteral("x"))}}};
    const std::optional<Currency> v = lerRegistro(valor, linha.mid(inicio - 1, 14)).valor(QStringLiteral("Valor"));
    // A field without an amount is reported and counts as zero, so the caller can finish adding up
    // the file.
    EXPECT_TRUE(v.has_value()) << linha.mid(inicio - 1, 14).toStdString();
    return v.value_or(Currency());
}

// The type-4 records' amounts, column by column, and the organs they name.
struct SomasA1D {
    // Indexes follow the amounts of the type-4 record from 0: 0 is the law value, 1 the updated
    // appropriation, 3 the net commitments, 5 the net settlements and 6 the net payments.
    std::array<Currency, 8> colunas{};
    QSet<QString> orgaos;
    int linhas = 0;
};

SomasA1D lerA1D(const QString& caminho)
{
    SomasA1D s;
    const QStringList ls = linhasArquivo(caminho);
    for (const QString& l : ls) {
        EXPECT_EQ(l.size(), 419);
        // The blank after the 4 is part of the record type. Other types are checked for length and
        // then passed over.
        if (!l.startsWith(QStringLiteral("4 ")))
            continue;
        ++s.linhas;
        // The organ is at position 22, hence 21 here, and is trimmed because it is padded to
        // eleven characters.
        s.orgaos.insert(l.mid(21, 11).trimmed());
        for (int i = 0; i < 8; ++i)
            s.colunas[std::size_t(i)] += valorEm(l, 48 + 14 * i);
    }
    return s;
}

} // namespace

TEST_F(SiaiAnoGerado, ExpenseAndRevenueAddUpToTheYearsTablesInEveryScope)
{
    QTemporaryDir dir;
    const QString comp = QStringLiteral("062020");
    for (const TipoGeracaoSiai tipo :
         {TipoGeracaoSiai::ComIncorporacoes, TipoGeracaoSiai::GrupoTrabalho, TipoGeracaoSiai::UnidadeGestora}) {
        const ValoresSiai v = valoresAno(tipo);
        const bool geral = tipo == TipoGeracaoSiai::ComIncorporacoes;
        // The general scope has no organ filter. The other two kinds of generation are expected to
        // select the same organs, those of the managing unit.
        const QString orgaos =
            geral ? QString() : QStringLiteral(" and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :u)");
        // The constant condition lets the filter, which begins with "and", be appended or left
        // empty without changing the rest of the query.
        const QString empenhos = QStringLiteral("(select NEMP from TBEMPENHO where 1 = 1%1)").arg(orgaos);
        // The competência must stay the first parameter, since semMes below drops it by position.
        // The unit is added just where the SQL names :u.
        db::Params p{{QStringLiteral("c"), comp}};
        if (!geral)
            p.emplace_back(QStringLiteral("u"), kUnidade);
        const QString a1d = arquivoAnexoSiai(dir.path(), QStringLiteral("A1D_"), v.periodo());
        GerarSIAI_Anexo01_Despesa_2020(BancoAno(), v, a1d);
        const SomasA1D s = lerA1D(a1d);
        // MMAA is text with the month in front, so the comparison orders months correctly within
        // one year: 002020, the opening month, comes before 062020.
        const auto porMes = [&](const QString& tabela, const QString& coluna, const QString& extra) {
            return soma(QStringLiteral("select sum(%1) from %2 where MMAA <= :c%3").arg(coluna, tabela, extra), p);
        };
        const QString doEscopo = QStringLiteral(" and EMPENHO in ") + empenhos;
        EXPECT_GT(s.linhas, 0);
        // Without non-zero amounts the equalities below could hold as 0 = 0 over an empty
        // selection.
        EXPECT_NE(s.colunas[3], Currency());
        EXPECT_NE(s.colunas[6], Currency());
        // Annulments have no organ filter of their own here; they are tied to the scope through
        // the commitment they refer to.
        EXPECT_EQ(s.colunas[3], porMes(QStringLiteral("TBEMPENHO"), QStringLiteral("VALOR"), orgaos) -
                                    porMes(QStringLiteral("TBESTORNOEMP"), QStringLiteral("VALOR"), doEscopo));
        EXPECT_EQ(s.colunas[5], porMes(QStringLiteral("TBLIQUIDACAO"), QStringLiteral("VALOR"), doEscopo) -
                                    porMes(QStringLiteral("TBESTORNOLIQ"), QStringLiteral("VALOR"), doEscopo));
        const QString pagos = QStringLiteral(" and RD = 2 and OE = 1 and NEMP in ") + empenhos;
        // Payments are cash rows of kind 1 less those of kind 2, and it is VL_EMP that is added,
        // not VALOR.
        EXPECT_EQ(s.colunas[6], porMes(QStringLiteral("TBCAIXA"), QStringLiteral("VL_EMP"),
                                       QStringLiteral(" and TPLANCAMENTO = 1") + pagos) -
                                    porMes(QStringLiteral("TBCAIXA"), QStringLiteral("VL_EMP"),
                                           QStringLiteral(" and TPLANCAMENTO = 2") + pagos));
        // The condition on VL_LEIATUAL drops null values along with negative ones, because a
        // comparison with null does not hold in SQL.
        const QString lei = QStringLiteral("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2020' and "
                                           "VL_LEIATUAL >= 0 and 1 = 1%1")
                                .arg(orgaos);
        // The law value has no month, so its query does not mention :c and the parameter is taken
        // out.
        db::Params semMes = p;
        semMes.erase(semMes.begin());
        const auto decretos = [&](const QString& tabela, const QString& tipos) {
            return porMes(tabela, QStringLiteral("VALOR"), QStringLiteral(" and TIPO in (%1)%2").arg(tipos, orgaos));
        };
        EXPECT_EQ(s.colunas[0], soma(lei, semMes));
        // The updated appropriation starts from the law value. Decrees of types S, E and X add to
        // it and type A takes away; transfers add with S and take away with A. Both kinds of
        // movement stop at the competência.
        EXPECT_EQ(s.colunas[1], soma(lei, semMes) +
                                    decretos(QStringLiteral("TBDECRETO"), QStringLiteral("'S','E','X'")) -
                                    decretos(QStringLiteral("TBDECRETO"), QStringLiteral("'A'")) +
                                    decretos(QStringLiteral("TBREMANEJAMENTO"), QStringLiteral("'S'")) -
                                    decretos(QStringLiteral("TBREMANEJAMENTO"), QStringLiteral("'A'")));
        // In the general scope the number of records must match the distinct classifications, with
        // the nature cut to eight digits: budget rows that differ only beyond the eighth digit
        // share one record. In the narrower scopes the check is instead that each organ written
        // belongs to the unit.
        if (geral)
            EXPECT_EQ(s.linhas, BancoAno()
                                    .value(QStringLiteral("select count(*) from (select distinct ORGAO, FUNCAO, "
                                                          "SUBFUNCAO, PROGRAMA, ACAO, FONTE, substring(NDESP from 1 "
                                                          "for 8) as N from TBLOADESPESAS where ANOLOA = '2020' and "
                                                          "VL_LEIATUAL >= 0)"))
                                    .asInt());
        else
            for (const QString& o : s.orgaos)
                EXPECT_EQ(BancoAno()
                              .value(QStringLiteral("select UND_GESTORA from TBORGAO where CODIGO = :o"),
                                     {{QStringLiteral("o"), o}})
                              .asString()
                              .trimmed(),
                          kUnidade);

        // Revenue: the realised-up-to column is the receipts less reversals of the forecast codes.
        const QString a1r = arquivoAnexoSiai(dir.path(), QStringLiteral("A1R_"), v.periodo());
        GerarSIAI_Anexo01_Receita_2020(BancoAno(), v, a1r);
        Currency ate;
        for (const QString& l : linhasArquivo(a1r))
            if (l.startsWith(QStringLiteral("2 ")))
                ate += valorEm(l, 55);
        // Receipts reach the unit through the group of the bank account and not through an organ
        // column as the expense does.
        const QString contas = geral
                                   ? QString()
                                   : QStringLiteral(" and CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA "
                                                    "in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :u))");
        // Receipts whose code has no forecast in the year are left out of the expected sum.
        const QString receitas =
            QStringLiteral(" and RD = 1 and OE = 1 and CODRECEITA in (select CODIGO from TBLOARECEITA where ANOLOA = "
                           "'2020')") +
            contas;
        // Any cash row of a kind other than 1 is deducted, unlike the payments above, where kind 2
        // is named.
        const Currency esperado = porMes(QStringLiteral("TBCAIXA"), QStringLiteral("VALOR"),
                                         QStringLiteral(" and TPLANCAMENTO = 1") + receitas) -
                                  porMes(QStringLiteral("TBCAIXA"), QStringLiteral("VALOR"),
                                         QStringLiteral(" and TPLANCAMENTO <> 1") + receitas);
        EXPECT_NE(esperado, Currency());
        EXPECT_EQ(ate, esperado);
    }

    // "Gerar" writes the four files in the table's order.
    ctx().UnidadeGestora = QStringLiteral("P038  ");
    ExecucaoSiai e(BancoAno(), ctx());
    PastaArquivosTeste outra(QStringLiteral("siai"), QStringLiteral("execucao-orcamentaria-2020"));
    // The folder has to be set before gerar() runs, so that the listing below finds the files in
    // it.
    e.valores().pasta = outra.path();
    QSet<QString> marcadas{QStringLiteral("CheckBox1D"), QStringLiteral("CheckBox1R"), QStringLiteral("CheckBox8"),
                           QStringLiteral("CheckBox10")};
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    EXPECT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    // The listing is sorted by name. In 202003 the year comes first and then the bimester, 03, not
    // the month.
    EXPECT_EQ(QDir(outra.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("A08_202003.TXT"), QStringLiteral("A10_202003.TXT"),
                           QStringLiteral("A1D_202003.TXT"), QStringLiteral("A1R_202003.TXT")}));
}

namespace {

// The line of the commitment's classification.
const LinhaDotacaoSiai& linhaDoEmpenho(const std::vector<LinhaDotacaoSiai>& linhas, int nemp)
{
    // Finds the line by the seven parts of the commitment's classification, the nature cut to
    // eight digits, with the database side trimmed of padding. The result is a reference into the
    // vector passed in; when nothing matches it throws, so a badly chosen model stops the test.
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTE, substring(NDESP from 1 for 8) "
                            "from TBEMPENHO where NEMP = :n"));
    q.bind(QStringLiteral("n"), nemp);
    q.open();
    for (const LinhaDotacaoSiai& l : linhas)
        if (QStringList{l.orgao, l.funcao, l.subfuncao, l.programa, l.acao, l.fonte, l.ndesp} ==
            QStringList{q.field(0).asString().trimmed(), q.field(1).asString().trimmed(),
                        q.field(2).asString().trimmed(), q.field(3).asString().trimmed(),
                        q.field(4).asString().trimmed(), q.field(5).asString().trimmed(),
                        q.field(6).asString().trimmed()})
            return l;
    throw std::runtime_error("sem a linha do empenho");
}

// Looks for type 90 only, so a row with the same STN code and source under another type is not
// returned. The pointer goes into the data passed in and is null when there is no such row.
const LinhaReceitaSiai* receitaDe(const DadosReceitaSiai& d, const QString& stn, const QString& fonte)
{
    for (const LinhaReceitaSiai& l : d.linhas)
        if (l.codigoStn == stn && l.fonte == fonte && l.tipo == QStringLiteral("90"))
            return &l;
    return nullptr;
}

} // namespace

TEST_F(SiaiAnoGerado, AnAnnulmentOfALaterBimesterAndLinesWithoutLawValue)
{
    // The same unit is read at two dates: June, in bimester 3, and April, in bimester 2, so one
    // pair of inserted rows can be seen from both sides of the annulment.
    const ValoresSiai v3 = valoresAno(TipoGeracaoSiai::UnidadeGestora);
    const ValoresSiai v2 = valoresAno(TipoGeracaoSiai::UnidadeGestora, QStringLiteral("042020"));
    // The model needs a budget line of the same classification with a law value of zero or more;
    // otherwise linhaDoEmpenho would find nothing and throw.
    const int modelo =
        BancoAno()
            .value(QStringLiteral("select first 1 e.NEMP from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO "
                                  "where o.UND_GESTORA = :u and substring(e.NDESP from 1 for 1) = '3' and exists "
                                  "(select 1 from TBLOADESPESAS d where d.ANOLOA = '2020' and d.VL_LEIATUAL >= 0 and "
                                  "d.ORGAO = e.ORGAO and d.FUNCAO = e.FUNCAO and d.SUBFUNCAO = e.SUBFUNCAO and "
                                  "d.PROGRAMA = e.PROGRAMA and d.ACAO = e.ACAO and d.FONTE = e.FONTE and "
                                  "substring(d.NDESP from 1 for 8) = substring(e.NDESP from 1 for 8)) order by e.NEMP"),
                   {{QStringLiteral("u"), kUnidade}})
            .asInt();
    ASSERT_GT(modelo, 0);
    // Copied into a value, not held by reference, because the vector it comes from is a temporary
    // that ends with this statement.
    const LinhaDotacaoSiai antes3 = linhaDoEmpenho(lerDotacoesSiai(BancoAno(), v3), modelo);
    const LinhaDotacaoSiai antes2 = linhaDoEmpenho(lerDotacoesSiai(BancoAno(), v2), modelo);
    Limpeza limpeza;
    // The annulment goes before its commitment and the budget lines before their programme.
    limpeza.comandos << QStringLiteral("delete from TBESTORNOEMP where CODIGO = 990001")
                     << QStringLiteral("delete from TBEMPENHO where NEMP = 99000001")
                     << QStringLiteral("delete from TBLOADESPESAS where PROGRAMA = '9990'")
                     << QStringLiteral("delete from TBPROGRAMA where CODIGO = '9990'");
    // Committed in March (bimester 02), annulled in May (bimester 03).
    inserirEmpenho(99000001, modelo, QStringLiteral("032020"), 1000);
    inserirAnulacao(990001, 99000001, QStringLiteral("052020"), 200);
    const LinhaDotacaoSiai depois3 = linhaDoEmpenho(lerDotacoesSiai(BancoAno(), v3), modelo);
    const LinhaDotacaoSiai depois2 = linhaDoEmpenho(lerDotacoesSiai(BancoAno(), v2), modelo);
    // June's bimester columns cover May and June, so they see the annulment alone and go down by
    // 200, while the column up to June holds 1000 - 200 = 800. Read in April, the March commitment
    // still counts whole, as the annulment comes later.
    EXPECT_EQ(depois3.empenhadoLiquidoBim() - antes3.empenhadoLiquidoBim(), reais(-200));
    EXPECT_EQ(depois3.empenhadoLiquido() - antes3.empenhadoLiquido(), reais(800));
    EXPECT_EQ(depois2.empenhadoLiquidoBim() - antes2.empenhadoLiquidoBim(), reais(1000));

    // A programme whose only lines have a negative or null law value is not written, nor are they.
    BancoAno().execute(QStringLiteral("insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('9990', 'SEM LEI', 1)"));
    // Each pass copies a budget row of the unit to programme 9990. The "not exists" clause skips
    // an organ and nature already copied, so the second pass takes a different row. The law value
    // is put into the text itself, which lets the word null stand as a literal.
    for (const char* lei : {"-5", "null"})
        BancoAno().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, VL_LEIATUAL, OV, FS, ANOLOA) select first 1 CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, "
                           "'9990', ACAO, NDESP, FONTE, %1, OV, FS, ANOLOA from TBLOADESPESAS where ANOLOA = '2020' "
                           "and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :u) and PROGRAMA <> '9990' "
                           "and not exists (select 1 from TBLOADESPESAS n where n.PROGRAMA = '9990' and n.ORGAO = "
                           "TBLOADESPESAS.ORGAO and n.NDESP = TBLOADESPESAS.NDESP) order by ORGAO, NDESP")
                .arg(QLatin1String(lei)),
            {{QStringLiteral("u"), kUnidade}});
    // Both rows must really be there, or their absence from the file would prove nothing.
    ASSERT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBLOADESPESAS where PROGRAMA = '9990'")).asInt(),
              2);
    QTemporaryDir dir;
    const QString a1d = arquivoAnexoSiai(dir.path(), QStringLiteral("A1D_"), v3.periodo());
    // The general scope is used so that a missing record cannot be put down to the organ filter.
    GerarSIAI_Anexo01_Despesa_2020(BancoAno(), valoresAno(TipoGeracaoSiai::ComIncorporacoes), a1d);
    for (const QString& l : linhasArquivo(a1d)) {
        // A programme record is the type 1 and the code padded to five digits, hence 109990.
        EXPECT_FALSE(l.startsWith(QStringLiteral("109990"))) << l.toStdString();
        // In a budget-line record the programme sits at position 38, which is index 37.
        EXPECT_FALSE(l.startsWith(QStringLiteral("4 ")) && l.mid(37, 5) == QStringLiteral("09990")) << l.toStdString();
    }
}

TEST_F(SiaiAnoGerado, RevenueSumsReceiptsIntoTheirForecastAndTwoRunsAtOnceAgree)
{
    const ValoresSiai v = valoresAno(TipoGeracaoSiai::UnidadeGestora);
    db::Query q(BancoAno());
    // The model receipt must already have a forecast for its code, source, launch kind and unit,
    // so the rows copied from it fall into an existing revenue line. TPPAGO is the receipt's
    // source, and launch kind 1 is what receitaDe looks up as type 90.
    q.setSql(QStringLiteral(
        "select first 1 c.ID, c.CODRECEITA, c.TPPAGO, r.CODIGOSTN from TBCAIXA c join TBRECEITA r on r.CODIGO = "
        "c.CODRECEITA and r.VERSAO = :versao where c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = "
        "1 and c.MMAA <= '062020' and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in (select "
        "GRUPO_CONT from TBORGAO where UND_GESTORA = :u)) and exists (select 1 from TBLOARECEITA p where p.ANOLOA = "
        "'2020' and p.CODIGO = c.CODRECEITA and p.FONTE = c.TPPAGO and p.TIPO_LANC = 1 and p.UND_GESTORA = :u) "
        "order by c.ID"));
    q.bind(QStringLiteral("versao"), v.versaoReceita.toInt());
    q.bind(QStringLiteral("u"), kUnidade);
    q.open();
    ASSERT_FALSE(q.eof());
    const int modelo = q.field(0).asInt();
    const QString codigo = q.field(1).asString().trimmed(), fonte = q.field(2).asString().trimmed(),
                  stn = q.field(3).asString().trimmed();
    const DadosReceitaSiai antes = lerDadosReceitaSiai(BancoAno(), v);
    ASSERT_NE(receitaDe(antes, stn, fonte), nullptr);
    const LinhaReceitaSiai a = *receitaDe(antes, stn, fonte);

    Limpeza limpeza;
    // The codes T999999999 and T888888888 are listed here although the second is inserted near the
    // end, so a failure at any point between still clears both.
    limpeza.comandos << QStringLiteral("delete from TBCAIXA where HISTORICO = 'TESTE SIAI A1R'")
                     << QStringLiteral("delete from TBLOARECEITA where CODIGO in ('T999999999', 'T888888888')")
                     << QStringLiteral("delete from TBRECEITA where CODIGO in ('T999999999', 'T888888888')");
    const QString historico = QStringLiteral("TESTE SIAI A1R");
    inserirRecebimento(modelo, 1, QStringLiteral("062020"), 50, historico); // in the bimester
    inserirRecebimento(modelo, 1, QStringLiteral("032020"), 30, historico); // March: up to the competência only
    inserirRecebimento(modelo, 2, QStringLiteral("052020"), 20, historico); // a reversal in the bimester
    // A second forecast of the same STN code, source and kind under a code of its own.
    BancoAno().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values "
                                      "('T999999999', 'TESTE', :stn, :versao)"),
                       {{QStringLiteral("stn"), stn}, {QStringLiteral("versao"), v.versaoReceita.toInt()}});
    BancoAno().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, "
                                      "VERSAO_REC, VL_LEIATUAL) values ('T999999999', '2020', :u, :fonte, 1, "
                                      ":versao, 123.45)"),
                       {{QStringLiteral("u"), kUnidade},
                        {QStringLiteral("fonte"), fonte},
                        {QStringLiteral("versao"), v.versaoReceita.toInt()}});
    const DadosReceitaSiai depois = lerDadosReceitaSiai(BancoAno(), v);
    // The second forecast joins the row with the same STN code, source and kind instead of opening
    // another, so the number of rows does not change.
    EXPECT_EQ(depois.linhas.size(), antes.linhas.size());
    const LinhaReceitaSiai d = *receitaDe(depois, stn, fonte);
    EXPECT_EQ(d.previsao - a.previsao, reais(123.45));
    // The bimester gains 50 - 20 = 30, as March lies outside May and June. The column up to the
    // competência takes in March too: 50 + 30 - 20 = 60.
    EXPECT_EQ(d.realizadoBim - a.realizadoBim, reais(30));
    EXPECT_EQ(d.realizadoAte - a.realizadoAte, reais(60));
    EXPECT_FALSE(codigo.isEmpty());

    // Two connections writing the annex at once write the same file.
    QTemporaryDir dir;
    const QString um = dir.filePath(QStringLiteral("um.TXT")), dois = dir.filePath(QStringLiteral("dois.TXT"));
    // Each thread opens a connection of its own from the settings of the shared one. The captures
    // are by reference, which holds because both threads are joined before v goes out of scope.
    const auto gerar = [&](const QString& arquivo) {
        db::Database banco;
        banco.connect(BancoAno().connection());
        GerarSIAI_Anexo01_Receita_2020(banco, v, arquivo);
    };
    std::thread t1(gerar, um), t2(gerar, dois);
    t1.join();
    t2.join();
    QFile f1(um), f2(dois);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
    const QByteArray b1 = f1.readAll();
    // Two empty files would also be equal, so the first is required to have content.
    EXPECT_FALSE(b1.isEmpty());
    EXPECT_EQ(b1, f2.readAll());

    // A forecast under a code the revenue table of the version lacks refuses the run by name.
    BancoAno().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values "
                                      "('T888888888', 'OUTRA VERSAO', null, 99)"));
    // This has to come last: once the row is in, reading the unit's revenue is refused, so none of
    // the earlier comparisons could run after it.
    BancoAno().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, "
                                      "VERSAO_REC, VL_LEIATUAL) values ('T888888888', '2020', :u, :fonte, 1, 99, 1)"),
                       {{QStringLiteral("u"), kUnidade}, {QStringLiteral("fonte"), fonte}});
    // The code exists in the revenue table, but under version 99 and not the version of the run,
    // and that counts as missing.
    try {
        lerDadosReceitaSiai(BancoAno(), v);
        ADD_FAILURE() << "a code missing from the revenue table should refuse the run";
    } catch (const FalhaArquivo& f) {
        EXPECT_EQ(f.motivo(), kMsgReceitaSemCadastroSiai.arg(QStringLiteral("T888888888"), v.versaoReceita));
    }
}

TEST_F(SiaiAnoGerado, TheBimesterColumnsAreTheCompetenciasMonthAndTheOneBefore)
{
    // A commitment of the unit on a budget line the file writes, and a
    // budget receipt of the unit under a forecast of its code, source and kind.
    const int empenho =
        BancoAno()
            .value(QStringLiteral("select first 1 e.NEMP from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO "
                                  "where o.UND_GESTORA = :u and exists (select 1 from TBLOADESPESAS d where "
                                  "d.ANOLOA = '2020' and d.VL_LEIATUAL >= 0 and d.ORGAO = e.ORGAO and d.FUNCAO = "
                                  "e.FUNCAO and d.SUBFUNCAO = e.SUBFUNCAO and d.PROGRAMA = e.PROGRAMA and d.ACAO = "
                                  "e.ACAO and d.FONTE = e.FONTE and substring(d.NDESP from 1 for 8) = "
                                  "substring(e.NDESP from 1 for 8)) order by e.NEMP"),
                   {{QStringLiteral("u"), kUnidade}})
            .asInt();
    // A real commitment is required before going on, since its classification is the key for the
    // lookups that follow.
    ASSERT_GT(empenho, 0);
    db::Query q(BancoAno());
    // Unlike the query of the previous test, this one puts no limit on the month: the receipt
    // serves as a pattern for the copies, and its own amount is already in the readings taken
    // before the inserts.
    q.setSql(QStringLiteral(
        "select first 1 c.ID, r.CODIGOSTN, c.TPPAGO from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and "
        "r.VERSAO = :versao where c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1 and "
        "c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where "
        "UND_GESTORA = :u)) and exists (select 1 from TBLOARECEITA p where p.ANOLOA = '2020' and p.CODIGO = "
        "c.CODRECEITA and p.FONTE = c.TPPAGO and p.TIPO_LANC = 1 and p.UND_GESTORA = :u) order by c.ID"));
    q.bind(QStringLiteral("versao"), ctx().VersaoReceita.toInt());
    q.bind(QStringLiteral("u"), kUnidade);
    q.open();
    ASSERT_FALSE(q.eof());
    const int recebimento = q.field(0).asInt();
    const QString stn = q.field(1).asString().trimmed(), fonte = q.field(2).asString().trimmed();

    // The rows added are worth 1, 10, 100, 1000 and 10000, one per month, so each digit of a total
    // tells which month was counted. For 052020 the 1100 is April and May, and the 1111 adds
    // months 00 and 01.
    const struct {
        const char* competencia;
        double bimestre, ate; // what the added rows add to each column
    } casos[] = {
        {"012020", 11, 11},       // January: the opening month 00 and 01
        {"052020", 1100, 1111},   // the bimester's first month: April and May, never June
        {"062020", 11000, 11111}, // the bimester's last month: May and June
    };
    // Readings taken before the inserts, one for each entry of casos and in the same order,
    // because the final loop pairs them by index. Subtracting them leaves just what the added rows
    // contribute.
    std::vector<std::pair<LinhaDotacaoSiai, LinhaReceitaSiai>> antes;
    for (const auto& c : casos) {
        const ValoresSiai v = valoresAno(TipoGeracaoSiai::UnidadeGestora, QString::fromLatin1(c.competencia));
        antes.emplace_back(linhaDoEmpenho(lerDotacoesSiai(BancoAno(), v), empenho),
                           *receitaDe(lerDadosReceitaSiai(BancoAno(), v), stn, fonte));
    }
    // Set up after the first readings and before the first insert, so it covers each row the loop
    // below adds.
    Limpeza limpeza;
    limpeza.comandos << QStringLiteral("delete from TBEMPENHO where NEMP between 99000010 and 99000014")
                     << QStringLiteral("delete from TBCAIXA where HISTORICO = 'TESTE SIAI BIMESTRE'");
    const char* meses[] = {"002020", "012020", "042020", "052020", "062020"};
    double valor = 1;
    // The amount grows tenfold with the month, and the commitment and the receipt of a month get
    // the same one, so a single expected figure serves both expense and revenue.
    for (int i = 0; i < 5; ++i, valor *= 10) {
        inserirEmpenho(99000010 + i, empenho, QString::fromLatin1(meses[i]), valor);
        inserirRecebimento(recebimento, 1, QString::fromLatin1(meses[i]), valor, QStringLiteral("TESTE SIAI BIMESTRE"));
    }
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        const ValoresSiai v = valoresAno(TipoGeracaoSiai::UnidadeGestora, QString::fromLatin1(c.competencia));
        const LinhaDotacaoSiai d = linhaDoEmpenho(lerDotacoesSiai(BancoAno(), v), empenho);
        const LinhaReceitaSiai r = *receitaDe(lerDadosReceitaSiai(BancoAno(), v), stn, fonte);
        // Expense and revenue are held to the same two figures, so the month window has to be
        // identical in both readers.
        EXPECT_EQ(d.empenhadoLiquidoBim() - antes[i].first.empenhadoLiquidoBim(), reais(c.bimestre)) << c.competencia;
        EXPECT_EQ(d.empenhadoLiquido() - antes[i].first.empenhadoLiquido(), reais(c.ate)) << c.competencia;
        EXPECT_EQ(r.realizadoBim - antes[i].second.realizadoBim, reais(c.bimestre)) << c.competencia;
        EXPECT_EQ(r.realizadoAte - antes[i].second.realizadoAte, reais(c.ate)) << c.competencia;
    }
}

TEST_F(SiaiAnoGerado, Annex10CountsACommitmentLessItsAnnulmentsInDecember)
{
    // The general scope means that any commitment will do as a model, with no need to look for one
    // in the unit.
    const ValoresSiai v = valoresAno(TipoGeracaoSiai::ComIncorporacoes, QStringLiteral("122020"));
    const int modelo = BancoAno().value(QStringLiteral("select first 1 NEMP from TBEMPENHO order by NEMP")).asInt();
    const SomasAnexo10 antes = lerSomasAnexo10(BancoAno(), v);
    // The fourth column counts unsettled commitments in December alone, so the comparisons below
    // depend on the reader having recognised the month.
    ASSERT_TRUE(antes.dezembro);
    Limpeza limpeza;
    limpeza.comandos << QStringLiteral("delete from TBESTORNOEMP where CODIGO = 990002")
                     << QStringLiteral("delete from TBEMPENHO where NEMP = 99000002");
    // The model's nature is replaced by one beginning with 44, so the commitment falls in group 4
    // and in group 44 whichever row served as the model.
    inserirEmpenho(99000002, modelo, QStringLiteral("092020"), 1000, QStringLiteral("4490520000"));
    inserirAnulacao(990002, 99000002, QStringLiteral("102020"), 200);
    const SomasAnexo10 depois = lerSomasAnexo10(BancoAno(), v);
    const LinhasAnexo10 la = linhasAnexo10(antes), ld = linhasAnexo10(depois);
    // Nothing of the new commitment is settled, so the whole 1000 - 200 = 800 counts as unsettled.
    // Indexes start at 0, hence linha + 1 in the message.
    for (const std::size_t linha : {5, 6, 7}) // lines 6 and 7 (group 4) and 8 (group 44)
        EXPECT_EQ(ld[linha][3] - la[linha][3], reais(800)) << linha + 1;
    EXPECT_EQ(ld[9][3], la[9][3]);
    EXPECT_EQ(ld[13][1] - la[13][1], reais(-800));
    // Annex 08 counts it the same way, up to F.
    EXPECT_EQ(lerSomasAnexo08(BancoAno(), v).grupos[1].empenhado - antes.grupos[1].empenhado, reais(800));
}

} // namespace tavrin::test
