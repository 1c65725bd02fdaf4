// "Gerar" without the window over the small generated year 2020: the values
// of the first show, the unit code, the scope's bound conditions, a year
// without generators, a generator that fails half-way, and the files of
// annexes 03 and 07 read back against their layouts and the restos tables.
#include "LeituraSiai.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "core/MarcaConjunto.h"
#include "db/Query.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Hidden entries count too, so a temporary left under a hidden name fails the checks for an empty
// folder. Sorting by name lets the result be compared with a fixed list.
QStringList arquivosDa(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Processed and not-processed restos inscribed in the exercises up to
// `ate` (or in `ate` alone), positive rows of registered organs, as the
// 2020 edition counts them.
const QString kSqlInscritos = QStringLiteral(R"(
select coalesce(sum(case when r.VALOR_RP_P > 0 then r.VALOR_RP_P else 0 end), 0),
       coalesce(sum(case when r.VALOR_RP_NP > 0 then r.VALOR_RP_NP else 0 end), 0)
  from TBRESTOSAPG r join TBORGAO o on o.CODIGO = r.ORGAO
 where r.ANO %1 :ano)");

} // namespace

// A run cut off between two annexes leaves the folder as the earlier run
// left it, nothing hidden, and nothing for the next run to say; one cut while
// its annexes take their names is told by the next run, and a whole run
// clears it.
TEST_F(SiaiAnoGerado, ARunCutOffHalfwayIsToldByTheNextOne)
{
    ctx().UnidadeGestora = QStringLiteral("0123  ");
    QTemporaryDir dir;
    const QString aviso = kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(dir.path()));
    // Not derived from std::exception, so a handler for ordinary errors cannot turn it into a
    // reported failure. It has to leave gerar as a throw, the way a run that is cut off would end.
    struct Corte {};
    enum class Onde { Nenhum, EntreAnexos, NaTroca };
    // Each call builds a new ExecucaoSiai and a new set of ticks, so the folder is what carries
    // state from one run to the next. The ticks need refilling because gerar takes finished boxes
    // out of the set it is given.
    auto rodar = [&](Onde onde) {
        ExecucaoSiai e(BancoAno(), ctx());
        e.valores().pasta = dir.path();
        if (onde == Onde::NaTroca)
            e.aposTroca = [](int passo) {
                if (passo == 1)
                    throw Corte{};
            };
        QSet<QString> marcadas{QStringLiteral("CheckBox3"), QStringLiteral("CheckBox7")};
        // With two boxes ticked, feito == 1 arrives when annex 03 is done and 07 has not yet run.
        return e.gerar(marcadas, [onde](int feito, int) {
            if (onde == Onde::EntreAnexos && feito == 1)
                throw Corte{};
        });
    };
    const auto nomes = [&] {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    EXPECT_THROW(rodar(Onde::EntreAnexos), Corte);
    EXPECT_TRUE(nomes().isEmpty()) << nomes().join(u' ').toStdString();
    // The earlier cut left nothing in the folder, so this run reports success alone, without the
    // interruption notice.
    EXPECT_EQ(rodar(Onde::Nenhum).mensagens(2020), QStringList{kMsgSiaiSucesso});
    const QStringList inteiros = nomes();
    EXPECT_EQ(inteiros.size(), 2) << inteiros.join(u' ').toStdString();

    // This cut happens over a folder that already holds both files, in the middle of the exchange
    // of names, so the state it leaves has to be recognised by the next run.
    EXPECT_THROW(rodar(Onde::NaTroca), Corte);
    const ResultadoGeracaoSiai seguinte = rodar(Onde::Nenhum);
    EXPECT_TRUE(seguinte.falha.isEmpty()) << seguinte.falha.toStdString();
    // The interruption is a notice that follows the success message and not a failure: falha stays
    // empty, and the file names are again those of the first whole run.
    EXPECT_EQ(seguinte.mensagens(2020), (QStringList{kMsgSiaiSucesso, aviso}));
    EXPECT_EQ(nomes(), inteiros);
    EXPECT_EQ(rodar(Onde::Nenhum).mensagens(2020), QStringList{kMsgSiaiSucesso});

    // Annex 14 of 2019 brings its people file along, in the same set: cut
    // once both are written, neither is left.
    ctx().AnoExercicio = QStringLiteral("2019");
    ctx().UnidadeGestora = QStringLiteral("201001");
    QTemporaryDir com14;
    ExecucaoSiai e14(BancoAno(), ctx());
    e14.valores().pasta = com14.path();
    // Replaces the code taken from the context, since a six-character one such as 201001 makes
    // gerar refuse the run before any generator is called.
    e14.valores().codigoUnidade = QStringLiteral("P038");
    QSet<QString> anexo14{QStringLiteral("CheckBox14")};
    // One box is ticked, so feito == 1 is the last annex's own report. The folder must still be
    // empty after it, which shows that files get their final names only after this callback
    // returns.
    EXPECT_THROW(e14.gerar(anexo14,
                           [](int feito, int) {
                               if (feito == 1)
                                   throw Corte{};
                           }),
                 Corte);
    EXPECT_EQ(QDir(com14.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(SiaiAnoGerado, FirstShowValuesAndTheUnitCode)
{
    ctx().UnidadeGestora = QStringLiteral("0123  ");
    QTemporaryDir dir;
    ExecucaoSiai e(BancoAno(), ctx());
    // The label puts the bimester before the year and periodo() puts the year first, both for
    // bimester 3. Its months are 2 * 3 - 1 = 5 and 2 * 3 = 6, the two the filter lists.
    EXPECT_EQ(e.rotuloBimestre(), QStringLiteral("032020"));
    EXPECT_EQ(e.valores().periodo(), QStringLiteral("202003"));
    EXPECT_EQ(e.filtroMeses(), QStringLiteral("(MMAA = '052020' or MMAA = '062020') "));
    EXPECT_EQ(e.valores().codigoUnidade, QStringLiteral("0123"));
    EXPECT_EQ(e.valores().escopo.tipo, TipoGeracaoSiai::UnidadeGestora);
    // May belongs to the bimester and is in the filter above, yet its last day is outside: this
    // check goes by the month of the competence, not by the two-month period.
    EXPECT_FALSE(e.foraDaCompetencia(QDate(2020, 6, 30)));
    EXPECT_TRUE(e.foraDaCompetencia(QDate(2020, 5, 31)));
    e.valores().pasta = dir.path();
    QSet<QString> marcadas{QStringLiteral("CheckBox3")};
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    EXPECT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    EXPECT_EQ(r.arquivos, QStringList{dir.filePath(QStringLiteral("A03_202003.TXT"))});
    EXPECT_EQ(r.mensagens(2020), QStringList{kMsgSiaiSucesso});
    // The set is passed by reference and a box leaves it once its annex is written, so an empty
    // set means nothing is pending.
    EXPECT_TRUE(marcadas.isEmpty());

    // Padding is dropped, but a full six-character code is returned whole and not cut to four. The
    // first element names std::pair so that the type of the list can be deduced; the other braces
    // convert to it.
    for (const auto& [ug, codigo] : {std::pair{"0123  ", "0123"}, {"012345", "012345"}, {"P038", "P038"}})
        EXPECT_EQ(ExecucaoSiai::codigoDaUnidade(QString::fromLatin1(ug)), QString::fromLatin1(codigo));
    // A six-character code is refused by name before any file.
    ctx().UnidadeGestora = QStringLiteral("012345");
    QTemporaryDir outra;
    ExecucaoSiai seis(BancoAno(), ctx());
    seis.valores().pasta = outra.path();
    marcadas = {QStringLiteral("CheckBox3"), QStringLiteral("CheckBox7")};
    // The refusal comes before the boxes are worked through, so both ticks stay and the user can
    // run again after correcting the code.
    EXPECT_EQ(seis.gerar(marcadas).falha, kMsgCodigoUnidadeSiai);
    EXPECT_EQ(marcadas.size(), 2);
    EXPECT_TRUE(arquivosDa(outra.path()).isEmpty());
}

TEST_F(SiaiAnoGerado, TheScopeIsBoundNeverJoinedIntoTheText)
{
    EscopoSiai grupo{TipoGeracaoSiai::GrupoTrabalho, 3, QStringLiteral("P038")};
    const CondicaoSql c = grupo.empenhos();
    db::Query q(BancoAno());
    // The condition is appended as a further term, and for some scopes it is empty, so the query
    // needs a where clause that is already complete.
    q.setSql(QStringLiteral("select count(*), min(NEMP), max(NEMP) from TBEMPENHO where 1 = 1") + c.sql);
    q.bind(c.parametros);
    q.open();
    // The number of an empenho carries its group in the millions: group 3 runs from 3 * 1000000 +
    // 1 to 3 * 1000000 + 999999. The expected count is taken from that range directly, without the
    // scope's own condition.
    const std::int64_t doGrupo =
        BancoAno()
            .value(QStringLiteral("select count(*) from TBEMPENHO where NEMP between 3000001 and 3999999"))
            .asInteger();
    // Without rows in the group the comparison below would pass as 0 = 0. The minimum and maximum
    // then rule out an equal count made of other rows.
    EXPECT_GT(doGrupo, 0);
    EXPECT_EQ(q.field(0).asInteger(), doGrupo);
    EXPECT_GE(q.field(1).asInteger(), 3000001);
    EXPECT_LE(q.field(2).asInteger(), 3999999);

    // A code with a quote selects no organ and breaks no query.
    const EscopoSiai aspas{TipoGeracaoSiai::UnidadeGestora, 0, QStringLiteral("P'38")};
    // If the code were pasted into the text, its quote would end the literal early and open()
    // would throw a syntax error.
    for (const CondicaoSql& u : {aspas.orgaosDaUnidade(), aspas.empenhos()}) {
        db::Query a(BancoAno());
        a.setSql(QStringLiteral("select count(*) from TBEMPENHO where 1 = 1") + u.sql);
        a.bind(u.parametros);
        EXPECT_NO_THROW(a.open());
    }
    db::Query a(BancoAno());
    const CondicaoSql u = aspas.orgaosDaUnidade();
    a.setSql(QStringLiteral("select count(*) from TBEMPENHO where 1 = 1") + u.sql);
    a.bind(u.parametros);
    a.open();
    EXPECT_EQ(a.field(0).asInteger(), 0);
    // This scope takes in the organs without restriction, so its condition is empty even though a
    // group number is set.
    const EscopoSiai geral{TipoGeracaoSiai::ComIncorporacoes, 3, {}};
    EXPECT_TRUE(geral.orgaosDaUnidade().sql.isEmpty());
    // A column name cannot be bound, so it is handed over as text, while the values travel in
    // parametros. The group found through CODIGO must match the one stored in GRUPO_CONTA.
    const CondicaoSql contas = grupo.contas(QStringLiteral("CODIGO"));
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBPCONTAS where 1 = 1") + contas.sql, contas.parametros)
                  .asInteger(),
              BancoAno().value(QStringLiteral("select count(*) from TBPCONTAS where GRUPO_CONTA = 3")).asInteger());
}

TEST_F(SiaiAnoGerado, AYearWithoutGeneratorsWritesNothingAndSaysSo)
{
    ctx().AnoExercicio = QStringLiteral("2021");
    ctx().CompetenciaAtual = QStringLiteral("062021");
    QTemporaryDir dir;
    ExecucaoSiai e(BancoAno(), ctx());
    e.valores().pasta = dir.path();
    e.valores().codigoUnidade = QStringLiteral("P038");
    QSet<QString> marcadas;
    QStringList legendas;
    // The captions are gathered in the order of caixas(), because semGerador is compared as an
    // ordered list and the QSet of ticks has no order of its own.
    for (const CaixaSiai& c : e.caixas())
        if (c.marcarTodos) {
            marcadas.insert(c.nome);
            legendas << c.legenda.trimmed();
        }
    EXPECT_EQ(marcadas.size(), 23);
    EXPECT_EQ(e.caixasComGerador(marcadas), 0);
    int chamadas = 0;
    // The total counts only boxes that have a generator for the year, here 0 of 23. The callback
    // is still called once, so a progress display gets its opening report even when there is
    // nothing to do.
    const ResultadoGeracaoSiai r = e.gerar(marcadas, [&](int, int total) {
        ++chamadas;
        EXPECT_EQ(total, 0);
    });
    EXPECT_TRUE(r.arquivos.isEmpty());
    EXPECT_EQ(r.semGerador, legendas);
    EXPECT_EQ(r.mensagens(2021), QStringList{kMsgSiaiSemGerador.arg(2021).arg(legendas.join(u'\r'))});
    // Boxes without a generator are unticked as well once the run has gone through them; they are
    // named in the message instead of staying pending.
    EXPECT_TRUE(marcadas.isEmpty());
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(arquivosDa(dir.path()).isEmpty());
}

TEST_F(SiaiAnoGerado, AFailingGeneratorLeavesNoFileAndTheLaterBoxesTicked)
{
    // Annex 07 fails on its third record; 03 before it is written, 08 after it never runs.
    std::vector<CaixaSiai> caixas = caixasSiai();
    bool rodou08 = false;
    const auto linha = [](const Currency& valor) {
        LinhaRelatorioSiai l;
        l.referencia1 = QStringLiteral("01.01");
        l.valor[0] = valor;
        return l;
    };
    for (CaixaSiai& c : caixas) {
        if (c.nome == QStringLiteral("CheckBox7"))
            c.geradores[2020] = [&](db::Database&, const ValoresSiai& v, const QString& arquivo) {
                // The header is record 1, the line of 0.01 is record 2 and the line of
                // 1,000,000,000,000.00 is record 3. The lines differ only in that amount, so it is
                // what makes the third record fail.
                escreverAnexo07_2020(arquivo, v,
                                     {linha(Currency::fromCents(1)), linha(Currency::fromCents(100000000000000))});
            };
        if (c.nome == QStringLiteral("CheckBox8"))
            c.geradores[2020] = [&](db::Database&, const ValoresSiai&, const QString&) { rodou08 = true; };
    }
    QTemporaryDir dir;
    ExecucaoSiai e(BancoAno(), ctx(), caixas);
    e.valores().pasta = dir.path();
    e.valores().codigoUnidade = QStringLiteral("P038");
    QSet<QString> marcadas{QStringLiteral("CheckBox3"), QStringLiteral("CheckBox7"), QStringLiteral("CheckBox8"),
                           QStringLiteral("CheckBox29")};
    std::vector<std::pair<int, int>> progresso;
    const ResultadoGeracaoSiai r =
        e.gerar(marcadas, [&](int feito, int total) { progresso.emplace_back(feito, total); });
    // An error in a generator keeps the annexes finished before it, unlike a cut run, which leaves
    // none of its files. Nothing of annex 07 remains, not even under a hidden name.
    EXPECT_EQ(arquivosDa(dir.path()), QStringList{QStringLiteral("A03_202003.TXT")});
    EXPECT_FALSE(rodou08);
    // Only the finished box is unticked. The failed one and those not reached stay, so the same
    // set can be used to resume.
    EXPECT_EQ(marcadas,
              (QSet<QString>{QStringLiteral("CheckBox7"), QStringLiteral("CheckBox8"), QStringLiteral("CheckBox29")}));
    // Only the beginning is compared, as the reason follows the annex's caption; the reason is
    // checked apart, by its record number.
    EXPECT_TRUE(
        r.falha.startsWith(kMsgSiaiFalha.arg(QStringLiteral("07 - Demonstrativo dos Restos a Pagar"), QString())))
        << r.falha.toStdString();
    EXPECT_TRUE(r.falha.contains(QStringLiteral("registro 3"))) << r.falha.toStdString();
    // The failure is the sole message: there is no success line for the annex 03 that was written.
    EXPECT_EQ(r.mensagens(2020), QStringList{r.falha});
    // Four boxes are ticked but the total is 3, because CheckBox29 has no generator for 2020. The
    // reports are one before any annex and one after 03; the failure in 07 prevents {2, 3}.
    EXPECT_EQ(progresso, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}}));
}

TEST_F(SiaiAnoGerado, TheFilesOfTheYearMatchTheirLayoutsAndTheRestosTables)
{
    // The accented letter checks that the text survives being written to the fixed-width header
    // and read back unchanged.
    BancoAno().execute(QStringLiteral("update TBEMPRESA set RAZSOC = :nome where UND_GESTORA = :ug"),
                       {{"nome", QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ")}, {"ug", ctx().UnidadeGestora}});
    // Months 06 and 12 close bimesters 3 and 6, so the files are named with 202003 and 202006.
    for (const char* competencia : {"062020", "122020"}) {
        SCOPED_TRACE(competencia);
        ctx().CompetenciaAtual = QString::fromLatin1(competencia);
        QTemporaryDir dir;
        // Built after the competence is set, since the period, and with it the file names, derives
        // from the context.
        ExecucaoSiai e(BancoAno(), ctx());
        e.valores().pasta = dir.path();
        e.valores().codigoUnidade = QStringLiteral("P038");
        QSet<QString> marcadas{QStringLiteral("CheckBox3"), QStringLiteral("CheckBox7")};
        const ResultadoGeracaoSiai r = e.gerar(marcadas);
        ASSERT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
        const QString periodo = e.valores().periodo();

        // Annex 03: 28 report lines, thirteen records each.
        const QStringList a03 = linhasArquivo(dir.filePath(QStringLiteral("A03_%1.TXT").arg(periodo)));
        // Header and trailer plus 28 * 13 = 364 details make 366 records. ASSERT stops here
        // because the indexing below relies on that size.
        ASSERT_EQ(a03.size(), 2 + 28 * 13);
        const RecordLayout cab03 = leituraCabecalho(10), fim03 = leituraTrailer(149);
        const RegistroLido c = lerRegistro(cab03, a03.front());
        EXPECT_EQ(c.texto(QStringLiteral("Entidade")), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ"));
        EXPECT_EQ(c.texto(QStringLiteral("TipoArquivo")), QStringLiteral("O"));
        EXPECT_EQ(c.numero(QStringLiteral("Periodo1")), periodo.toInt());
        const QString inicio = lerParametrosRREO(BancoAno(), ctx().CompetenciaAtual).texto(QStringLiteral("AN_INICIO"));
        Currency soma;
        // Index 0 is the header and the last one the trailer, so both are left out. Details start
        // at 1, which makes i % 13 equal 1 on the first record of each report line (1, 14, 27) and
        // 0 on its last (13, 26, up to 364).
        for (int i = 1; i + 1 < a03.size(); ++i) {
            const RegistroLido d = lerRegistro(kLeituraA03, a03[i]);
            EXPECT_TRUE(d.valor(QStringLiteral("Valor")).has_value()) << i;
            soma += d.valor(QStringLiteral("Valor")).value_or(Currency());
            if (i % 13 == 1)
                EXPECT_EQ(d.texto(QStringLiteral("Mes")), inicio) << i;
            // For period 202003, mid(4) gives 03 and the column reads PA03 followed by two blanks.
            // The raw text is compared so that the blanks count.
            if (i % 13 == 0)
                EXPECT_EQ(d.bruto(QStringLiteral("Mes")), QStringLiteral("PA%1  ").arg(periodo.mid(4))) << i;
            EXPECT_FALSE(d.bruto(QStringLiteral("Valor")).startsWith(u'-')) << i;
            // Numbering starts at 1 with the header, so the detail at index 1 carries 2 and the
            // trailer carries the file's record count, 366.
            EXPECT_EQ(d.numero(QStringLiteral("Sequencia")), i + 1);
        }
        // A file with every amount at zero would satisfy the layout checks above; this requires
        // real movement in it.
        EXPECT_FALSE(soma.isZero());
        EXPECT_EQ(lerRegistro(fim03, a03.back()).numero(QStringLiteral("Sequencia")), a03.size());

        // Annex 07: the five powers and the total; the total's inscribed
        // columns are the restos tables' sums and its balances add up.
        const QStringList a07 = linhasArquivo(dir.filePath(QStringLiteral("A07_%1.TXT").arg(periodo)));
        ASSERT_EQ(a07.size(), 8);
        const RecordLayout l07 = leituraA07(), fim07 = leituraTrailer(407);
        for (int i = 1; i <= 6; ++i) {
            const RegistroLido d = lerRegistro(l07, a07[i]);
            for (int k : kColunasA07)
                EXPECT_TRUE(d.valor(QStringLiteral("V%1").arg(k)).has_value()) << i << " " << k;
            // Each group closes on its own: V5 = V1 + V2 - V3 - V4 and V11 = V6 + V7 - V9 - V10.
            // V8 takes no part in the balance, and Total joins the two results.
            EXPECT_EQ(*d.valor(QStringLiteral("V5")), *d.valor(QStringLiteral("V1")) + *d.valor(QStringLiteral("V2")) -
                                                          *d.valor(QStringLiteral("V3")) -
                                                          *d.valor(QStringLiteral("V4")));
            EXPECT_EQ(*d.valor(QStringLiteral("V11")), *d.valor(QStringLiteral("V6")) + *d.valor(QStringLiteral("V7")) -
                                                           *d.valor(QStringLiteral("V9")) -
                                                           *d.valor(QStringLiteral("V10")));
            EXPECT_EQ(*d.valor(QStringLiteral("Total")),
                      *d.valor(QStringLiteral("V5")) + *d.valor(QStringLiteral("V11")));
        }
        // The five powers take indexes 1 to 5, so the total is at 6, just before the trailer at 7.
        const RegistroLido total = lerRegistro(l07, a07[6]);
        EXPECT_EQ(total.texto(QStringLiteral("Descricao")), QStringLiteral("TOTAL (III) = (I+II)"));
        db::Query q(BancoAno());
        // The operator cannot be bound, so it is put into the text, while the year is a parameter.
        // For 2020, V1 and V6 gather the exercises up to 2018, and V2 and V7 hold 2019 alone, so
        // no exercise is counted twice.
        q.setSql(kSqlInscritos.arg(QStringLiteral("<=")));
        q.bind(QStringLiteral("ano"), QStringLiteral("2018"));
        q.open();
        // The optional is compared directly with the amount: an empty one is unequal and fails the
        // check without being dereferenced.
        EXPECT_EQ(total.valor(QStringLiteral("V1")), q.field(0).asCurrency());
        EXPECT_EQ(total.valor(QStringLiteral("V6")), q.field(1).asCurrency());
        q.setSql(kSqlInscritos.arg(QStringLiteral("=")));
        q.bind(QStringLiteral("ano"), QStringLiteral("2019"));
        q.open();
        EXPECT_EQ(total.valor(QStringLiteral("V2")), q.field(0).asCurrency());
        EXPECT_EQ(total.valor(QStringLiteral("V7")), q.field(1).asCurrency());
        // At least one of the 2019 sums must be non-zero, otherwise the two comparisons above
        // could pass on an empty table.
        EXPECT_FALSE(q.field(0).asCurrency().isZero() && q.field(1).asCurrency().isZero());
        EXPECT_EQ(lerRegistro(fim07, a07.back()).numero(QStringLiteral("Sequencia")), 8);
    }
}

} // namespace tavrin::test
