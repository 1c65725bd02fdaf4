/*
 * Brings a year database up to the current layout one version at a time. despachantes builds
 * ordered groups of tests, each saying which version it applies to, which version it leads to and
 * which script files it needs. ExecutarCadeiaVersao walks the groups once, reading the version
 * again through AmbienteVersao before each test, so one call can carry an old database through all
 * the groups. The order of tests and groups is therefore part of the logic: a test placed before
 * the one that produces its version would be passed over.
 */
#include "shell/CadeiaVersao.h"

#include "core/Interaction.h"
#include "shell/Sessao.h"

#include <QFileInfo>
#include <vector>

namespace tavrin {

namespace {

// Joins the three lines of a notice with carriage returns; a caller replaces the middle one where
// it has a record count to give.
QString aviso(const QString& primeira, const QString& segunda = QStringLiteral("Isso poderá levar alguns minutos... "))
{
    return primeira + u'\r' + segunda + u'\r' + QStringLiteral("Por favor aguarde...");
}

// One link of the chain: when corresponde accepts the current version and year, the files are
// checked, the notice is shown and the step to alvo runs. An empty arquivos or aviso skips that
// part.
struct Teste {
    std::function<bool(int versao, const QString& ano)> corresponde;
    int alvo; // version the step writes
    QStringList arquivos;
    QString aviso;
    // Turns the waiting state on just before the step and off just after it.
    bool espera = false;
    bool soVersao = false; // the version is written without a step
};

// The lambda copies versao because the test is kept and called long after this function has
// returned.
Teste unico(int versao, int alvo, QStringList arquivos = {}, QString texto = {}, bool espera = false)
{
    return {[versao](int v, const QString&) { return v == versao; }, alvo, std::move(arquivos), std::move(texto),
            espera};
}

// Adds plain steps with no files or notice, both ends included: faixa(t, 2, 9) covers 2 to 3 up to
// 9 to 10, so the next test must start at 10.
void faixa(std::vector<Teste>& t, int de, int ate)
{
    for (int v = de; v <= ate; ++v)
        t.push_back(unico(v, v + 1));
}

// Each group must end at the version where the next one begins: 2018 ends at 15, 2019 at 33, 2020
// at 59. A gap would leave a database stuck at the version that no test accepts.
std::vector<std::vector<Teste>> despachantes()
{
    std::vector<Teste> d2022, d2018, d2019, d2020, d2021;

    // A 2022 database is the opening of the next exercise's copy of a 2021
    // one, taken after the login had brought it to this build's layout; the
    // copy starts the new exercise's control at 0.
    d2022.push_back(
        {[](int v, const QString& ano) { return v == 0 && ano == u"2022"; }, kVersaoAtualSchema, {}, {}, false, true});

    // A database at 0 of any year other than 2022 starts here, since the group above lets it
    // through untouched.
    d2018.push_back(
        unico(0, 1, {"TBReceita_STNTCE_2018.sql", "TBCONTABIL_PCASP_2018.sql"},
              aviso("O Sistema irá atualizar as tabelas de RECEITA_STN e do Plano de Contas PCASP. ",
                    "Isso poderá levar alguns minutos, pois nesta tabela possui um total de 10.315 registros. "),
              true));
    d2018.push_back(
        unico(1, 2, {"TBCONTABIL_PCASP_2018.sql"},
              aviso("O Sistema irá atualizar a tabela de Plano de Contas PCASP. ",
                    "Isso poderá levar alguns minutos, pois nesta tabela possui um total de 5.523 registros. ")));
    faixa(d2018, 2, 9);
    // The step to 11 also loads the 2019 STN sub-elements: checked with the others.
    d2018.push_back(
        unico(10, 11, {"TBRECEITA_STN_2019.sql", "TBFONTE_2019.sql", "TBSUBELEMENTO_STN_2019.sql"},
              aviso("O Sistema irá atualizar a tabela de Receita Orçamentária do STN. ",
                    "Isso poderá levar alguns minutos, pois nesta tabela possui um total de 10.927 registros. ")));
    d2018.push_back(unico(11, 12, {"TBTEMPLATE_MSC.sql"},
                          aviso("O Sistema irá atualizar a tabela da Matriz de Saldos Contábeis. ")));
    faixa(d2018, 12, 14);

    // At version 15 only an exercise of 2019 takes the 2019 reload; any other
    // year skips it (a 2020 or 2021 database at 15 would otherwise match no
    // test and stall there).
    d2019.push_back({[](int v, const QString& ano) { return v == 15 && ano == u"2019"; },
                     16,
                     {"TBTEMPLATE_MSC_2019.sql", "TBCONTABIL_PCASP_2019.sql"},
                     aviso("O Sistema irá atualizar a tabela da Matriz de Saldos Contábeis e o PCASP 2019. ")});
    // A 2020 database at 15 fails the test above, matches here and goes straight to 17; the next
    // test then finds 17 and leads to 18. A 2019 one arrives here at 16, after its reload.
    d2019.push_back({[](int v, const QString& ano) { return v == 16 || (v == 15 && ano != u"2019"); }, 17, {}, {}});
    d2019.push_back(
        {[](int v, const QString& ano) { return v == 17 || (v == 15 && ano != u"2019"); }, 18, {"tbLDO77.sql"}, {}});
    faixa(d2019, 18, 32);

    d2020.push_back(unico(33, 34, {"TBTEMPLATE_MSC_2020.sql", "TBCONTABIL_PCASP_2020.sql"},
                          aviso("O Sistema irá atualizar a tabela da Matriz de Saldos Contábeis e o PCASP 2020. ")));
    d2020.push_back(unico(34, 35, {"TBSUBELEMENTO_STN_2020.sql"},
                          aviso("O Sistema irá atualizar a tabela de sub elemento do STN. ")));
    d2020.push_back(unico(35, 36, {"TBCONTABIL_PCASP_2020.sql"},
                          aviso("O Sistema irá atualizar a tabela do Plano de Contas do STN. ")));
    faixa(d2020, 36, 42);
    // Versions 43 and 44 share one step to 45, so a database found at 44 does not stall although
    // nothing in this chain leads to 44.
    d2020.push_back({[](int v, const QString&) { return v == 43 || v == 44; },
                     45,
                     {"TBTEMPLATE_MSC_2020_v2.sql"},
                     aviso("O Sistema irá atualizar a tabela da Matriz de Saldos Contábeis 2020. ")});
    faixa(d2020, 45, 57);
    d2020.push_back(
        unico(58, 59, {"TBLDO_Metas_Anuais_2021.sql"}, aviso("O Sistema irá atualizar a tabela da LDO pata 2021. ")));

    d2021.push_back(unico(59, 60,
                          {"TBRECEITA_STN_2021.sql", "TBTEMPLATE_MSC_2021.sql", "TBCONTABIL_PCASP_2021.sql",
                           "TBSUBELEMENTO_STN_2021.sql"},
                          aviso("O Sistema irá atualizar aS tabelaS do Plano de Contas PCASP, Receita STN, Subelemento "
                                "STN e Template MSC pata 2021. "),
                          true));
    faixa(d2021, 60, 66);
    // faixa cannot carry files, so a version that needs a script is written out with unico, and
    // the plain runs are split around it.
    d2021.push_back(unico(67, 68, {"TBFonte_2022.sql"}));
    d2021.push_back(unico(68, 69));
    d2021.push_back(unico(69, 70, {"TBReceita_2022.sql"}));
    faixa(d2021, 70, 78);
    d2021.push_back(unico(79, 80, {"TBEVENTO_CONTABIL_PADRAO.sql"}));
    d2021.push_back(unico(80, 81));
    d2021.push_back(unico(81, 82, {"TBEVENTO_CONTABIL_PADRAO.sql"}));
    d2021.push_back(unico(82, 83));
    d2021.push_back(unico(83, 84, {"TBGRUPOPCASP.sql", "TBTIPO_NF.sql"}));
    d2021.push_back(unico(84, 85));
    d2021.push_back(unico(85, 86));
    d2021.push_back(unico(86, 87));
    d2021.push_back(unico(87, 88));
    d2021.push_back(unico(88, 89, {"TBEVENTO_CONTABIL_PADRAO.sql"}));
    d2021.push_back(unico(89, 90, {"TBGRUPOPCASP.sql", "TBReceita_Niveis_V2.sql"}));
    d2021.push_back(unico(90, 91, {"TBEVENTO_CONTABIL_PADRAO.sql"}));
    d2021.push_back(unico(91, 92));
    d2021.push_back(unico(92, 93));
    d2021.push_back(unico(93, 94));
    d2021.push_back(unico(94, 95));
    d2021.push_back(unico(95, 96, {"TBSUBELEMENTO.sql"}));
    d2021.push_back(unico(96, 97));
    d2021.push_back(unico(97, 98));
    d2021.push_back(unico(98, 99));
    d2021.push_back(unico(99, 100));
    d2021.push_back(unico(100, 101));
    d2021.push_back(unico(101, 102));
    d2021.push_back(unico(102, 103));
    d2021.push_back(unico(103, 104, {"TBReceita_Niveis_V2.sql"}));
    d2021.push_back(unico(104, 105));

    // The order must match the entrada tests in ExecutarCadeiaVersao, which are paired with these
    // groups by index.
    return {d2022, d2018, d2019, d2020, d2021};
}

} // namespace

QString MensagemArquivosAusentes(const QString& site)
{
    return QStringLiteral("Para acessar esta versão são necessários alguns arquivos de atualização, os quais não foram "
                          "localizados neste computador.") +
           u'\r' + QStringLiteral("Por favor baixe esta versão novamento no site: ") + site;
}

// Returns true when every matching step succeeded, and also when none matched, as with a database
// already up to date. False means a missing file or a failed step; the steps done before it are
// not undone here.
bool ExecutarCadeiaVersao(const AmbienteVersao& amb)
{
    // Built on the first call and reused afterwards; the tests hold no state of a particular
    // database, which comes in through amb.
    static const std::vector<std::vector<Teste>> grupos = despachantes();
    // Entry test of each dispatcher: the new exercise's 0, below 15, then
    // from 15, 33 and 59 up.
    const std::function<bool(int)> entrada[] = {[](int v) { return v == 0; }, [](int v) { return v < 15; },
                                                [](int v) { return v >= 15; }, [](int v) { return v >= 33; },
                                                [](int v) { return v >= 59; }};

    bool ok = true;
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        // The version is read anew for each group. A 2019 database at 14 enters the second group,
        // leaves it at 15 and so is admitted to the third in the same call.
        if (!entrada[g](amb.lerVersao()))
            continue;
        for (const Teste& t : grupos[g]) {
            if (!ok)
                break; // termination requested: nothing more runs
            if (!t.corresponde(amb.lerVersao(), amb.anoExercicio))
                continue;
            // All files of a step are looked for before its notice and before it runs, so a
            // missing one stops the chain with that step not begun. The name is appended directly,
            // so pastaScripts must end with a separator.
            for (const QString& arquivo : t.arquivos) {
                if (!QFileInfo::exists(amb.pastaScripts + arquivo)) {
                    ui().message(kCaptionSistema, MensagemArquivosAusentes(amb.siteFabricante), MsgIcon::Error);
                    return false;
                }
            }
            if (!t.aviso.isEmpty())
                ui().message(kCaptionSistema, t.aviso, MsgIcon::Information);
            if (t.espera)
                amb.espera(true);
            // soVersao only records the target number; the other tests run the real step. Either
            // one returning false ends the chain, because later steps count on this one having
            // been done.
            const bool passou = t.soVersao ? amb.gravarVersao(t.alvo) : amb.executarPasso(t.alvo);
            if (t.espera)
                amb.espera(false);
            ok = passou;
        }
        if (!ok)
            return false;
    }
    return ok;
}

} // namespace tavrin
