/*
 * Builds the revenue registry, including the split of a revenue among funding sources and the
 * switch between two code versions, and a smaller list registry for the sources themselves. The
 * version in ctx().VersaoReceita is shared state: lists, duplicate checks, saved rows and split
 * keys all follow it, opening may change it, and closing puts it back. Split rows are loaded when
 * a revenue is included or altered, edited in memory, checked by receitaValida and written by
 * gravarJunto in the transaction it receives. fecharSplit discards whatever was not written.
 */
#include "registries/CadastroReceita.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "registries/Registry.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/RegrasReceitas.h"
#include "registries/TDMCadastro.h"

#include <memory>

namespace tavrin {

namespace {

const QString kSqlAnoLoa = QStringLiteral(R"(select ANOLOA from TBNOTAS)");
// The split is keyed by code and version together, because the same revenue code may exist in more
// than one version.
const QString kSqlSplit = QStringLiteral(R"(
select * from TBRECEITAFONTE where RECEITA = :receita and VERSAO_REC = :versao order by FONTE)");
const QString kSqlApagarSplit = QStringLiteral(R"(
delete from TBRECEITAFONTE where RECEITA = :receita and VERSAO_REC = :versao)");
const QString kSqlFontesAtivas = QStringLiteral(R"(
select * from TBFONTE where ATIVA = 'S' and VERSAO = :versao order by CODIGO)");
// The year restricts which codes count as used, while the version restricts which row of each code
// is shown.
const QString kSqlUtilizadas = QStringLiteral(R"(
select * from TBRECEITA
 where CODIGO in (select CODIGO from TBLOARECEITA where ANOLOA = :ano) and VERSAO = :versao
 order by CODIGO)");

// The context keeps the version as text; toInt gives 0 when that text is not a number.
int versaoReceita()
{
    return ctx().VersaoReceita.toInt();
}

// The list button that moves the registry, opened on the next LOA's version,
// to the exercise's (where the update's check names the untied codes) and back.
const QString kBotaoVersao = QStringLiteral("btnVersaoReceita");
const QString kVersaoLoa2022 = QStringLiteral("3");

// The caption names the version the button leads to, not the one on screen. The argument is the
// version in use before the registry opened, not a year.
QString legendaVersao(const QString& exercicio)
{
    return ctx().VersaoReceita == kVersaoLoa2022 ? QStringLiteral("Exibir Versão %1 (exercício)").arg(exercicio)
                                                 : QStringLiteral("Exibir Versão 3 (LOA 2022)");
}

db::Dataset& split(Registry& r)
{
    return r.lista(QStringLiteral("cdsTBReceitaFonte"));
}

// Reopening reads the rows from the table again. The update table is named because gravarJunto
// later sends this dataset's changes through applyUpdates.
void abrirSplit(Registry& r)
{
    db::Dataset& s = split(r);
    s.close();
    s.clearParams();
    s.setParam(QStringLiteral("receita"), r.texto(QStringLiteral("CODIGO")));
    s.setParam(QStringLiteral("versao"), versaoReceita());
    s.setUpdateTable(QStringLiteral("TBRECEITAFONTE"));
    s.reopen(kSqlSplit);
    Registry::rotularColunas(
        s, {{"FONTE", "Fonte", {}}, {"PERCENTUAL", "Percentual %", "#,##0.00"}, {"VERSAO_REC", "Versão", {}}});
}

// The row being edited is cancelled first, then the posted changes still held in memory. It runs
// after saving, on leaving and on closing; the active check lets it run when no split was opened.
void fecharSplit(Registry& r)
{
    db::Dataset& s = split(r);
    if (s.active()) {
        s.cancel();
        s.cancelUpdates();
    }
    s.clearParams();
    s.restoreDefaultCommandText();
}

// Leaving the code: the old audit-court code defaults to the code, and the
// national code to the code's first eight digits (digits 2 to 10 for a
// deduction, whose code begins with 9) when the national list has it.
void sairCodigo(Registry& r)
{
    // Only empty fields are filled, so a code the user typed or chose is kept.
    const QString codigo = r.texto(QStringLiteral("CODIGO"));
    if (r.texto(QStringLiteral("CODIGOTCE")).isEmpty())
        r.definir(QStringLiteral("CODIGOTCE"), codigo);
    if (r.texto(QStringLiteral("CODIGOSTN")).isEmpty()) {
        // For example 1112011100 gives 11120111, while the deduction 9111201110 loses its leading
        // 9 and gives 111201110.
        const QString stn = codigo.startsWith(QLatin1Char('9')) ? codigo.mid(1, 9) : codigo.left(8);
        db::Dataset& lista = r.lista(QStringLiteral("cdsTBReceitaSTNTCE"));
        // Without an open national list, or when it lacks the code, the field stays empty, and
        // receitaValida will then refuse the save until it is filled.
        if (!stn.isEmpty() && lista.active() &&
            !lista.lookup(QStringLiteral("CODIGO"), {stn}, QStringLiteral("CODIGO")).isNull())
            r.definir(QStringLiteral("CODIGOSTN"), stn);
    }
}

// A broken table rule ends the check at once, with the refusal tied to its column. The later
// checks each show their own message and carry on, so one attempt to save can report several
// problems. The closing length tests refuse without a message.
bool receitaValida(Registry& r)
{
    const QString stn = r.texto(QStringLiteral("CODIGOSTN"));
    // A code the national table lacks is named by the field it was typed in.
    {
        // The period is month then year: "032021" gives the year 2021 and the month 3.
        const QString mmaa = ctx().CompetenciaAtual;
        const regras::ContextoRegra contexto{r.banco(), nullptr, mmaa.mid(2, 4).toInt(), mmaa.left(2).toInt(),
                                             QString()};
        if (const auto f = regras::conferirRegras(regras::regrasReceitas(), QStringLiteral("TBRECEITA"), contexto,
                                                  regras::LinhaRegra({{QStringLiteral("CODIGOSTN"), stn}}))) {
            r.recusar(f->coluna, f->mensagem);
            return false;
        }
    }
    db::Dataset& lista = r.lista(QStringLiteral("cdsTBReceitaSTNTCE"));
    // This message alone does not refuse the save, since the result is settled by the other
    // checks.
    if (!stn.isEmpty() && lista.active() &&
        lista.lookup(QStringLiteral("CODIGO"), {stn}, QStringLiteral("ESCRITURADA")).asString() == QStringLiteral("N"))
        ui().error(kMsgReceitaNaoEscriturada);
    bool valido = !stn.isEmpty();
    db::Dataset& s = split(r);
    // One hundred per cent is 10000 in the cents of Currency. Sources of 60,00 and 40,00 pass,
    // three of 33,33 add up to 99,99 and are refused, and a revenue with no sources is accepted.
    if (s.active() && !s.isEmpty() && s.sum(QStringLiteral("PERCENTUAL")) != Currency::fromCents(10000)) {
        ui().error(kMsgSomaFontesReceita);
        valido = false;
    }
    const QString codigo = r.texto(QStringLiteral("CODIGO"));
    // Position 7 counts from zero, so this is the eighth digit: 1112011001 is refused. A shorter
    // code yields an empty string here and is caught by the length test below.
    if (codigo.mid(7, 1) == QStringLiteral("0")) {
        ui().error(kMsgOitavoDigito);
        valido = false;
    }
    return valido && codigo.size() == 10 && r.texto(QStringLiteral("DESCR")).size() > 2;
}

} // namespace

// Adds up the rows in memory, including those not yet saved, and gives zero when no split is open.
Currency percentualComprometido(Registry& r)
{
    db::Dataset& s = split(r);
    return s.active() ? s.sum(QStringLiteral("PERCENTUAL")) : Currency();
}

// Sources have their own version, VersaoFonte, independent of the revenue version that the
// registry button switches.
void abrirFontesAtivas(Registry& r)
{
    db::Dataset& f = r.lista(QStringLiteral("cdsTBFonte"));
    f.close();
    f.clearParams();
    f.setParam(QStringLiteral("versao"), ctx().VersaoFonte.toInt());
    f.reopen(kSqlFontesAtivas);
}

bool incluirFonteReceita(Registry& r, const QString& fonte, Currency percentual)
{
    if (fonte.trimmed().isEmpty() || percentual <= Currency()) {
        ui().warning(kMsgPreenchaTodosCampos, kCaptionSistema);
        return false;
    }
    // With 70,00 already assigned, a further 30,00 is accepted and 30,01 is refused. A total below
    // 100 is allowed here, as more sources may follow; receitaValida demands the exact sum on
    // saving.
    if (percentual + percentualComprometido(r) > Currency::fromCents(10000)) {
        ui().warning(kMsgFonteAcimaDe100, kCaptionSistema);
        return false;
    }
    db::Dataset& s = split(r);
    if (!s.active())
        abrirSplit(r);
    // The split row takes the version of the revenue being edited, and the version in use only
    // when that field is still null.
    const db::Value versao = r.valor(QStringLiteral("VERSAO"));
    s.append();
    s.setValue(QStringLiteral("RECEITA"), r.texto(QStringLiteral("CODIGO")));
    s.setValue(QStringLiteral("FONTE"), fonte.trimmed());
    s.setValue(QStringLiteral("PERCENTUAL"), percentual);
    s.setValue(QStringLiteral("VERSAO_REC"), versao.isNull() ? versaoReceita() : versao.asInt());
    s.post();
    return true;
}

// The row is removed only in memory until gravarJunto applies the change, so leaving without
// saving brings it back. With no split open, or an empty one, nothing happens.
void excluirFonteReceita(Registry& r)
{
    db::Dataset& s = split(r);
    try {
        if (s.active() && !s.isEmpty())
            s.deleteRecord();
    } catch (const db::DbError&) {}
}

void listarReceitasUtilizadas(Registry& r)
{
    r.reabrir(kSqlUtilizadas, {{QStringLiteral("ano"), ctx().CompetenciaAtual.mid(2, 4)}});
}

RegistryDef registroReceita()
{
    RegistryDef d = registroBase(
        QStringLiteral("TTBReceitaNovo"), QStringLiteral("Receitas"), QStringLiteral("Tabela de Receitas"),
        QStringLiteral("TBRECEITA"), QStringLiteral("cdsTBReceita"), 10,
        QStringLiteral("Não foi possível excluir esta receita, pois existe referência para ela no sistema."));
    d.captionRecusa = kCaptionSistema;
    d.codigoDigitos = true;
    // The mask has ten digit places, the length receitaValida requires; 1112011100 shows as
    // 1.1.1.2.01.1.1.00.
    d.mascaraCodigo = QStringLiteral("9.9.9.9.99.9.9.99");
    d.incluirRecarrega = false;
    d.alterarRecarrega = false;
    d.sqlLista = QStringLiteral("select * from TBRECEITA where VERSAO = :versao order by CODIGO");
    d.sqlBusca =
        QStringLiteral("select * from TBRECEITA where DESCR starting with :texto and VERSAO = :versao order by DESCR");
    d.sqlBuscaCodigo = QStringLiteral(
        "select * from TBRECEITA where CODIGO starting with :texto and VERSAO = :versao order by CODIGO");
    // A code counts as duplicate only within the version in use, so it may be registered again in
    // another one.
    d.sqlDuplicado = QStringLiteral("select count(*) from TBRECEITA where CODIGO = :codigo and VERSAO = :versao");
    // Evaluated on each use, which is why changing the context's version and reloading is enough
    // to switch the list.
    d.parametros = [](Registry&) { return db::Params{{QStringLiteral("versao"), versaoReceita()}}; };
    d.grade = {{"CODIGO", "Código", {}},
               {"DESCR", "Descrição", {}},
               {"CODIGOSTN", "Código Receita STN/TCE", {}},
               {"CODIGOTCE", "Código Receita TCE", {}}};
    CampoRegistro codigo{"CODIGO", "Código*", Entrada::Mascara, 0, d.mascaraCodigo, {}, {}, {}, {}, {}, false};
    CampoRegistro descr{"DESCR", "Descrição*", Entrada::Maiuscula, 120, {}, {}, {}, {}, {}, {}, false};
    CampoRegistro stn{"CODIGOSTN", "Código STN/TCE*",    Entrada::Lookup, 0,           {},    {},
                      {},          "cdsTBReceitaSTNTCE", "CODIGO",        "DESCRICAO", false, true};
    // A second field on the same column as the lookup above, so the national code can be typed as
    // well as chosen.
    CampoRegistro stnEdit{"CODIGOSTN", "", Entrada::Digitos, 10, {}, {}, {}, {}, {}, {}, false};
    CampoRegistro tce{"CODIGOTCE", "Código TCE (ant)", Entrada::Digitos, 10, {}, {}, {}, {}, {}, {}, false};
    CampoRegistro covid{
        "COVID19", "COVID-19", Entrada::Lista, 0, {}, kOpcoesCovid19, {"0", "1", "2", "3", "4", "5", "6"}, {},
        {},        {},         false};
    CampoRegistro aceita{"ACEITA", "Aceita Lançamento", Entrada::Radio, 0, {}, {"Sim", "Não"}, {"S", "N"}, {}, {}, {},
                         false};
    CampoRegistro nota{"lblNotaTCE",
                       "Preencher quando for o Estado do Rio Grande do Norte",
                       Entrada::Leitura,
                       0,
                       {},
                       {},
                       {},
                       {},
                       {},
                       {},
                       false};
    d.campos = {codigo, descr, stn, stnEdit, tce, nota, covid, aceita};
    GradeFilha fontes;
    fontes.titulo = QStringLiteral("Fontes da Receita");
    fontes.dataset = QStringLiteral("cdsTBReceitaFonte");
    fontes.botoes = {{QStringLiteral("btnIncluirFonte"), QStringLiteral("Incluir"), false,
                      [](Registry& r) { r.abrirJanela(QStringLiteral("TFrmInfomarFonteReceita")); }},
                     {QStringLiteral("btnExcluirFonte"), QStringLiteral("Excluir"), false, excluirFonteReceita}};
    d.filhas = {fontes};
    // The version in use when the registry opened, restored when it closes.
    auto anterior = std::make_shared<QString>();
    // Opened on the next LOA's version, the registry still reaches the
    // exercise's: the update's check sends the user here to tie the codes
    // of that version, which the exercise's journal reads.
    const auto alternarVersao = [anterior](Registry& r) {
        // If the registry was opened with version 2 in use and moved to 3, the first press returns
        // to 2 and the next goes to 3 again. The version must change before the reload, since the
        // list's parameter is read from the context.
        ctx().VersaoReceita = ctx().VersaoReceita == kVersaoLoa2022 ? *anterior : kVersaoLoa2022;
        r.recarregar();
        r.definirRotulo(kBotaoVersao, legendaVersao(*anterior));
    };
    d.botoes = {{QStringLiteral("btnReceitasUtilizadas"), QStringLiteral("Receitas Utilizadas"), true,
                 listarReceitasUtilizadas},
                {kBotaoVersao, QString(), true, alternarVersao}};

    // The opening, switching and closing callbacks share one string through the captured pointer,
    // which keeps it alive after this function returns. It must be filled before the version is
    // changed, or the original would be lost.
    d.aoAbrir = [anterior](Registry& r) {
        *anterior = ctx().VersaoReceita;
        if (r.banco().value(kSqlAnoLoa).asString().trimmed() == QStringLiteral("2022")) {
            ctx().VersaoReceita = kVersaoLoa2022;
            r.recarregar();
        }
        // The button appears only when opening changed the version; otherwise there would be
        // nothing to switch between.
        r.mostrarCampo(kBotaoVersao, ctx().VersaoReceita != *anterior);
        r.definirRotulo(kBotaoVersao, legendaVersao(*anterior));
        r.lista(QStringLiteral("cdsTBReceitaSTNTCE"))
            .reopen(QStringLiteral("select * from TBRECEITA_STNTCE order by CODIGO"));
        // A split can change only up to the exercise 2021 (years compared as text).
        const bool podeDividir = ctx().CompetenciaAtual.mid(2, 4) <= QStringLiteral("2021");
        // From 2022 on both buttons are disabled, so an existing split is shown but not altered
        // through them.
        r.habilitar(QStringLiteral("btnIncluirFonte"), podeDividir);
        r.habilitar(QStringLiteral("btnExcluirFonte"), podeDividir);
    };
    // Restoring the version here keeps the rest of the program from going on with version 3 after
    // this window closes.
    d.aoFechar = [anterior](Registry& r) {
        ctx().VersaoReceita = *anterior;
        r.lista(QStringLiteral("cdsTBReceitaSTNTCE")).close();
        fecharSplit(r);
    };
    d.aoIncluir = [](Registry& r) {
        r.definir("ACEITA", "S");
        r.definir("COVID19", "1");
        r.definir("VERSAO", versaoReceita());
        abrirSplit(r);
    };
    // Runs the code's leaving step on the stored record too, so blank audit-court and national
    // codes get their defaults without the user touching the field.
    d.aoAlterar = [](Registry& r) {
        sairCodigo(r);
        abrirSplit(r);
    };
    d.aoSair["CODIGO"] = sairCodigo;
    d.valido = receitaValida;
    // Covers altered rows as well as new ones, and uses the same value as the split's key in
    // gravarJunto.
    d.antesGravar = [](Registry& r) { r.definir("VERSAO", versaoReceita()); };
    d.gravarJunto = [](Registry& r, db::Transaction& t) {
        db::Dataset& s = split(r);
        const db::Params chave{{QStringLiteral("receita"), r.texto(QStringLiteral("CODIGO"))},
                               {QStringLiteral("versao"), versaoReceita()}};
        if (r.texto(QStringLiteral("ACEITA")) == QStringLiteral("N")) {
            // A revenue that takes no postings has no split.
            if (s.active())
                s.cancelUpdates();
            // The pending edits were dropped just before; this removes the rows already stored,
            // including those of a revenue that used to accept postings.
            r.banco().execute(kSqlApagarSplit, chave, &t);
        } else if (s.active() && s.changeCount() > 0) {
            // Applied in the transaction received and as a whole, so a split is never stored with
            // only some of its changed sources.
            s.applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t);
        }
    };
    d.depoisGravar = fecharSplit;
    // Leaving is never refused; the callback is used only to discard unsaved split changes.
    d.podeSair = [](Registry& r) {
        fecharSplit(r);
        return true;
    };
    // Only the split of the version in use is removed; rows of the same code under another version
    // stay.
    d.excluirJunto = [](Registry& r, db::Transaction& t) {
        r.banco().execute(kSqlApagarSplit,
                          {{QStringLiteral("receita"), r.texto(QStringLiteral("CODIGO"))},
                           {QStringLiteral("versao"), versaoReceita()}},
                          &t);
    };
    return d;
}

// The one field defined here is ATIVA, and it decides which sources abrirFontesAtivas lists, as
// that query keeps only those marked S.
RegistryDef registroFonte()
{
    RegistryDef d = registroBase(
        QStringLiteral("TFonteNovo"), QStringLiteral("Cadastro de Fonte de Recursos Orçamentário - Despesa "),
        QStringLiteral("Fonte"), QStringLiteral("TBFONTE"), QStringLiteral("cdsTBFonte"), 3,
        QStringLiteral("Não foi possível excluir esta FONTE porque já existe referência para ela no sistema!"));
    d.somenteLista = true;
    d.codigoDigitos = true;
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;
    d.sqlLista = QStringLiteral("select * from TBFONTE where VERSAO = :versao order by CODIGO");
    d.sqlBusca =
        QStringLiteral("select * from TBFONTE where VERSAO = :versao and DESCR starting with :texto order by DESCR");
    d.parametros = [](Registry&) { return db::Params{{QStringLiteral("versao"), ctx().VersaoFonte.toInt()}}; };
    d.grade = {
        {"CODIGO", "Código", {}}, {"DESCR", "Descrição", {}}, {"ATIVA", "Ativa (S/N)", {}}, {"VERSAO", "Versão", {}}};
    d.campos.push_back(
        {"ATIVA", "Situação da Fonte", Entrada::Radio, 0, {}, {"Ativa", "Inativa"}, {"S", "N"}, {}, {}, {}, false});
    return d;
}

} // namespace tavrin
