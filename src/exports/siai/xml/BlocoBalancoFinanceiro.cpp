// anexo13, the Balanço Financeiro: every amount summed from the journal
// (TBLANCONTABIL) of the managing units chosen, for the exercise on the
// year database and for the previous exercise on its own database. Each
// database is read in two scans: one sum per fixed element, and the budget
// revenue, deduction and expense by fonte, which the fixed groups and the
// "outras destinações" lists take their codes from.
#include "exports/siai/xml/BlocosDividaRestos.h"

#include "core/Currency.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "exports/siai/xml/TabelaValoresXML.h"
#include "office/DocumentoXML.h"
#include "shell/TdmAnoAnterior.h"

#include <QHash>

#include <map>
#include <string>

namespace tavrin {

namespace {

// The period of a sum: every month up to the bound (the opening month 00
// included), the months of the exercise without the opening and the
// closing, or the opening alone.
enum class Periodo { AteData, Movimento, Abertura };

// One element's amount: the sum of the lines of X less that of the lines of
// Y (no Y: X alone), in the period.
struct SomaDiario {
    const char* stem;
    const char* x;
    const char* y;
    Periodo periodo;
};

// The receipts and payments that do not go by fonte, in their blocks' order
// (a null stem: the place of the budget expense by fonte group, or of an
// amount the system keeps no data for, see kIngressos and kDispendios).
const std::vector<SomaDiario> kSomas{
    {"valorTransferenciasRecebidasExecucaoOrcamentaria",
     "substring(contabil from 1 for 4) = '4511' and DC = 2 and tpMovimento = 2",
     "substring(contabil from 1 for 4) = '4511' and DC = 1 and tpMovimento = 2", Periodo::AteData},
    {"valorTransferenciasRecebidasIndependentesExecucaoOrcamentaria",
     "substring(contabil from 1 for 4) in ('4512', '4571') and DC = 2 and tpMovimento = 2",
     "substring(contabil from 1 for 4) in ('4512', '4571') and DC = 1 and tpMovimento = 2", Periodo::AteData},
    // Debits and credits alike, as the court's layout sums them.
    {"valorRecebimentosInscricaoRestosPagarNaoProcessados", "substring(contabil from 1 for 4) = '5317'", nullptr,
     Periodo::AteData},
    {"valorRecebimentosInscricaoRestosPagarProcessados", "substring(contabil from 1 for 4) = '5327'", nullptr,
     Periodo::AteData},
    {"valorRecebimentosDepositosRestituiveisValoresVinculados",
     "substring(contabil from 1 for 4) in ('1132', '1138', '1212') and DC = 2 and tipo = 1",
     "substring(contabil from 1 for 4) in ('1132', '1138', '1212') and DC = 1 and tipo = 2", Periodo::Movimento},
    {"valorRecebimentosOutrosPagamentosExtraorcamentarios",
     "substring(contabil from 1 for 4) = '2188' and DC = 2 and tipo = 1",
     "substring(contabil from 1 for 4) = '2188' and DC = 1 and tipo = 2", Periodo::Movimento},
    {"valorSaldoExercicioAnteriorCaixaEquivalentesCaixa", "substring(contabil from 1 for 3) = '111' and DC = 1",
     "substring(contabil from 1 for 3) = '111' and DC = 2", Periodo::Abertura},
    {"valorSaldoExercicioAnteriorDepositosRestituiveisValoresVinculados",
     "(substring(contabil from 1 for 4) = '1135' or substring(contabil from 1 for 7) = '1212106') and DC = 1",
     "(substring(contabil from 1 for 4) = '1135' or substring(contabil from 1 for 7) = '1212106') and DC = 2",
     Periodo::Abertura},
    {"valorTransferenciasConcedidasExecucaoOrcamentaria",
     "substring(contabil from 1 for 4) = '3511' and DC = 2 and tpMovimento = 2",
     "substring(contabil from 1 for 4) = '3511' and DC = 1 and tpMovimento = 2", Periodo::AteData},
    {"valorTransferenciasConcedidasIndependentesExecucaoOrcamentaria",
     "substring(contabil from 1 for 4) in ('3512', '3571') and DC = 2 and tpMovimento = 2",
     "substring(contabil from 1 for 4) in ('3512', '3571') and DC = 1 and tpMovimento = 2", Periodo::AteData},
    {"valorPagamentosRestosPagarNaoProcessados", "substring(contabil from 1 for 4) = '6314' and DC = 2",
     "substring(contabil from 1 for 4) = '6314' and DC = 1", Periodo::AteData},
    {"valorPagamentosRestosPagarProcessados", "substring(contabil from 1 for 4) = '6322' and DC = 2",
     "substring(contabil from 1 for 4) = '6322' and DC = 1", Periodo::AteData},
    {"valorPagamentosDepositosRestituiveisValoresVinculados",
     "substring(contabil from 1 for 4) in ('1132', '1138', '1212') and DC = 1 and tipo = 1",
     "substring(contabil from 1 for 4) in ('1132', '1138', '1212') and DC = 2 and tipo = 2", Periodo::Movimento},
    {"valorPagamentosOutrosPagamentosExtraorcamentarios",
     "substring(contabil from 1 for 4) = '2188' and DC = 1 and tipo = 1",
     "substring(contabil from 1 for 4) = '2188' and DC = 2 and tipo = 2", Periodo::Movimento},
    {"valorSaldoExercicioSeguinteCaixaEquivalentesCaixa", "substring(contabil from 1 for 3) = '111' and DC = 1",
     "substring(contabil from 1 for 3) = '111' and DC = 2", Periodo::AteData},
    {"valorSaldoExercicioSeguinteDepositosRestituiveisValoresVinculados",
     "(substring(contabil from 1 for 4) = '1135' or substring(contabil from 1 for 7) = '1212106') and DC = 1",
     "(substring(contabil from 1 for 4) = '1135' or substring(contabil from 1 for 7) = '1212106') and DC = 2",
     Periodo::AteData},
};
const char* const kTransferenciasConcedidasIndependentes =
    "valorTransferenciasConcedidasIndependentesExecucaoOrcamentaria";

// An element of blocoAIngressosA13 or blocoADispendiosA13: a sum of kSomas
// by its stem, the budget expense of a fonte group, or 0.00.
struct ItemBloco {
    enum Tipo { Soma, DespesaGrupo, Zero };
    Tipo tipo;
    const char* stem;
    const char* grupo = nullptr;
};

const std::vector<ItemBloco> kIngressos{
    {ItemBloco::Soma, "valorTransferenciasRecebidasExecucaoOrcamentaria"},
    {ItemBloco::Soma, "valorTransferenciasRecebidasIndependentesExecucaoOrcamentaria"},
    {ItemBloco::Zero, "valorTransferenciasRecebidasAportesRPPS"},
    {ItemBloco::Zero, "valorTransferenciasRecebidasAportesRGPS"},
    {ItemBloco::Soma, "valorRecebimentosInscricaoRestosPagarNaoProcessados"},
    {ItemBloco::Soma, "valorRecebimentosInscricaoRestosPagarProcessados"},
    {ItemBloco::Soma, "valorRecebimentosDepositosRestituiveisValoresVinculados"},
    {ItemBloco::Soma, "valorRecebimentosOutrosPagamentosExtraorcamentarios"},
    {ItemBloco::Soma, "valorSaldoExercicioAnteriorCaixaEquivalentesCaixa"},
    {ItemBloco::Soma, "valorSaldoExercicioAnteriorDepositosRestituiveisValoresVinculados"},
};

const std::vector<ItemBloco> kDispendios{
    {ItemBloco::DespesaGrupo, "valorDespesaOrcamentariaOrdinaria", "Ordinaria"},
    {ItemBloco::DespesaGrupo, "valorDespesaOrcamentariaVinculadosEducacao", "VinculadosEducacao"},
    {ItemBloco::DespesaGrupo, "valorDespesaOrcamentariaVinculadosSaude", "VinculadosSaude"},
    {ItemBloco::DespesaGrupo, "valorDespesaOrcamentariaVinculadosRPPS", "VinculadosRPPS"},
    {ItemBloco::Zero, "valorDespesaOrcamentariaVinculadosRGPS"},
    {ItemBloco::DespesaGrupo, "valorDespesaOrcamentariaVinculadosSeguridadeSocial", "VinculadosSeguridadeSocial"},
    {ItemBloco::Soma, "valorTransferenciasConcedidasExecucaoOrcamentaria"},
    {ItemBloco::Soma, kTransferenciasConcedidasIndependentes},
    {ItemBloco::Zero, "valorTransferenciasConcedidasAportesRGPS"},
    {ItemBloco::Zero, "valorTransferenciasConcedidasAportesRPPS"},
    {ItemBloco::Soma, "valorPagamentosRestosPagarNaoProcessados"},
    {ItemBloco::Soma, "valorPagamentosRestosPagarProcessados"},
    {ItemBloco::Soma, "valorPagamentosDepositosRestituiveisValoresVinculados"},
    {ItemBloco::Soma, "valorPagamentosOutrosPagamentosExtraorcamentarios"},
    {ItemBloco::Soma, "valorSaldoExercicioSeguinteCaixaEquivalentesCaixa"},
    {ItemBloco::Soma, "valorSaldoExercicioSeguinteDepositosRestituiveisValoresVinculados"},
};

// The budget lines of a fonte, net: expense committed less annulled,
// revenue collected less reversed, deductions made less reversed.
struct ValoresFonte {
    Currency despesa, receita, deducao;
};

// The sums of one exercise's journal.
struct SomasExercicio {
    std::map<std::string, Currency> fixas;
    QHash<QString, ValoresFonte> porFonte;

    Currency fixa(const char* stem) const
    {
        const auto it = fixas.find(stem);
        return it == fixas.end() ? Currency() : it->second;
    }
    ValoresFonte grupo(const GrupoFonteAnexo13& g, int ano) const
    {
        ValoresFonte v;
        for (const QString& f : g.codigos(ano)) {
            const ValoresFonte u = porFonte.value(f);
            v.despesa += u.despesa;
            v.receita += u.receita;
            v.deducao += u.deducao;
        }
        return v;
    }
};

QString condicaoPeriodo(Periodo p)
{
    switch (p) {
    case Periodo::AteData:
        return QStringLiteral("1 = 1");
    case Periodo::Movimento:
        return QStringLiteral("mmaa > :abertura and tpMovimento < 3");
    case Periodo::Abertura:
        return QStringLiteral("mmaa = :abertura");
    }
    return {};
}

// Every account the sums above read begins with one of these: the scan
// goes through the account index instead of the whole journal.
const char* const kPrefixosSomas[] = {"111",  "1132", "1135", "1138", "1212", "2188", "3511", "3512",
                                      "3571", "4511", "4512", "4571", "5317", "5327", "6314", "6322"};

QString sqlSomasFixas()
{
    QStringList colunas;
    for (const SomaDiario& s : kSomas) {
        const QString periodo = condicaoPeriodo(s.periodo);
        QString coluna =
            QStringLiteral("sum(case when (%1) and %2 then valor else 0 end)").arg(QLatin1String(s.x), periodo);
        if (s.y)
            coluna +=
                QStringLiteral(" - sum(case when (%1) and %2 then valor else 0 end)").arg(QLatin1String(s.y), periodo);
        colunas << coluna;
    }
    QStringList contas;
    for (const char* prefixo : kPrefixosSomas)
        contas << QStringLiteral("contabil starting with '%1'").arg(QLatin1String(prefixo));
    return QStringLiteral("select ") + colunas.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n  from tbLanContabil where (") + contas.join(QStringLiteral(" or ")) +
           QStringLiteral(") and mmaa <= :limite and UND_GESTORA in (:unidades)");
}

// The budget lines by fonte: the fonte read where each kind of line
// carries it, as wide as the codes of the exercise.
QString sqlPorFonte(int largura)
{
    return QStringLiteral(R"(
select case when contabil = '622920101' then substring(referencia from %1 for %3)
            else substring(referencia from %2 for %3) end fonte,
       sum(case when contabil = '622920101' and DC = 2 and substring(historico from 1 for 3) = 'Des' then valor
                when contabil = '622920101' and DC = 1 and substring(historico from 1 for 3) = 'Anu' then -valor
                else 0 end) despesa,
       sum(case when contabil = '621200000' and DC = 2 then valor
                when contabil = '621200000' and DC = 1 then -valor else 0 end) receita,
       sum(case when contabil in ('621310100', '621390000') and DC = 1 then valor
                when contabil in ('621310100', '621390000') and DC = 2 then -valor else 0 end) deducao
  from tbLanContabil
 where contabil in ('622920101', '621200000', '621310100', '621390000')
   and mmaa <= :limite and UND_GESTORA in (:unidades)
 group by 1)")
        .arg(kPosicaoFonteDespesa)
        .arg(kPosicaoFonteReceita)
        .arg(largura);
}

SomasExercicio somar(db::Database& banco, int ano, const QString& limite, const QStringList& unidades)
{
    std::vector<db::Value> lista(unidades.begin(), unidades.end());
    SomasExercicio s;
    {
        db::Query q(banco);
        q.setSql(sqlSomasFixas());
        q.bind({{"limite", limite}, {"abertura", QStringLiteral("00") + QString::number(ano)}});
        q.bindList(QStringLiteral("unidades"), lista);
        q.open();
        for (std::size_t i = 0; i < kSomas.size(); ++i)
            s.fixas[kSomas[i].stem] = q.field(static_cast<int>(i)).asCurrency();
    }
    db::Query q(banco);
    q.setSql(sqlPorFonte(larguraFonte(ano)));
    q.bind({{"limite", limite}});
    q.bindList(QStringLiteral("unidades"), lista);
    q.open();
    for (const auto& r : q.rows())
        if (!r[0].isNull())
            s.porFonte.insert(r[0].asString().trimmed(), {r[1].asCurrency(), r[2].asCurrency(), r[3].asCurrency()});
    return s;
}

// The previous exercise's sums on its own database; empty (every amount
// 0.00) when it cannot be read, and the end message says so.
SomasExercicio somarAnoAnterior(ContextoContasAnuais& c)
{
    const int ano = c.p.ano - 1;
    std::shared_ptr<TdmAnoAnterior> dm = TdmAnoAnterior::criar();
    struct Desconectar {
        TdmAnoAnterior& dm;
        ~Desconectar() { dm.MDatabaseAnoAnterior.disconnect(); }
    } desconectar{*dm};
    if (dm->conectar(c.banco.connection(), c.p.ano)) {
        try {
            return somar(dm->MDatabaseAnoAnterior, ano, QStringLiteral("12") + QString::number(ano), c.p.unidades);
        } catch (const std::exception&) {
            // Read as a database that is not there.
        }
    }
    c.avisos << avisoSemAnoAnterior(ano);
    return {};
}

const GrupoFonteAnexo13& grupo(const char* nome)
{
    for (const GrupoFonteAnexo13& g : gruposFonteAnexo13())
        if (qstrcmp(g.nome, nome) == 0)
            return g;
    throw std::logic_error(std::string("Grupo de fontes desconhecido: ") + nome);
}

void escreverItens(pugi::xml_node pai, const std::vector<ItemBloco>& itens, const SomasExercicio& atual, int anoAtual,
                   const SomasExercicio& anterior, int anoAnterior)
{
    for (const ItemBloco& i : itens) {
        Currency a, b;
        if (i.tipo == ItemBloco::Soma) {
            a = atual.fixa(i.stem);
            b = anterior.fixa(i.stem);
            if (qstrcmp(i.stem, kTransferenciasConcedidasIndependentes) == 0) {
                a = a.abs();
                b = b.abs();
            }
        } else if (i.tipo == ItemBloco::DespesaGrupo) {
            a = atual.grupo(grupo(i.grupo), anoAtual).despesa;
            b = anterior.grupo(grupo(i.grupo), anoAnterior).despesa;
        }
        const std::string stem(i.stem);
        escreverValor(pai, (stem + "Atual").c_str(), a);
        escreverValor(pai, (stem + "Anterior").c_str(), b);
    }
}

// The fontes of the "outras destinações" lists with their names, in code order.
std::vector<std::pair<QString, QString>> lerFontesOutras(db::Database& banco, const QString& versao)
{
    std::vector<db::Value> codigos(fontesOutrasDestinacoes().begin(), fontesOutrasDestinacoes().end());
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCR from TBFONTE where VERSAO = :versao and CODIGO in (:codigos) "
                            "order by CODIGO"));
    q.bind({{"versao", versao.toInt()}});
    q.bindList(QStringLiteral("codigos"), codigos);
    q.open();
    std::vector<std::pair<QString, QString>> r;
    for (const auto& l : q.rows())
        r.emplace_back(textoCampo(l[0]), textoCampo(l[1]));
    return r;
}

} // namespace

const std::vector<GrupoFonteAnexo13>& gruposFonteAnexo13()
{
    static const std::vector<GrupoFonteAnexo13> grupos{
        {"Ordinaria", {"00"}, {"001", "090"}},
        {"VinculadosEducacao",
         {"01", "04", "13", "15", "18", "19", "50", "53", "60"},
         {"111", "113", "114", "115", "120", "121", "123", "124", "125", "130", "140", "190"}},
        {"VinculadosSaude",
         {"02", "12", "14", "41", "51", "54", "61"},
         {"211", "212", "213", "214", "215", "220", "230", "240", "250", "290"}},
        {"VinculadosRPPS", {"03"}, {"410", "420", "430"}},
        // The general social-security regime: no fonte, every amount 0.00.
        {"VinculadosRGPS", {}, {}},
        {"VinculadosSeguridadeSocial", {"29"}, {"311", "312", "390"}},
    };
    return grupos;
}

const QStringList& fontesOutrasDestinacoes()
{
    static const QStringList fontes{"510", "520", "530", "540", "610", "620", "910", "920", "930",
                                    "940", "950", "971", "972", "979", "980", "990", "991", "992"};
    return fontes;
}

QString avisoSemAnoAnterior(int anoAnterior)
{
    return QStringLiteral("anexo13: o banco de dados do exercício %1 não pôde ser aberto; os valores do exercício "
                          "anterior foram informados como 0.00.")
        .arg(anoAnterior);
}

void GerarXMLAnexo13_BalancoFinanceiro(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const int ano = c.p.ano, anoAnterior = ano - 1;
    const SomasExercicio atual = somar(c.banco, ano, c.p.limite(), c.p.unidades);
    const SomasExercicio anterior = somarAnoAnterior(c);

    pugi::xml_node dados = bloco.append_child("anexoDados13");
    escreverItens(dados.append_child("blocoAIngressosA13"), kIngressos, atual, ano, anterior, anoAnterior);
    escreverItens(dados.append_child("blocoADispendiosA13"), kDispendios, atual, ano, anterior, anoAnterior);

    pugi::xml_node receitas = dados.append_child("blocoBA13");
    for (const GrupoFonteAnexo13& g : gruposFonteAnexo13()) {
        const ValoresFonte a = atual.grupo(g, ano), b = anterior.grupo(g, anoAnterior);
        const std::string nome(g.nome);
        escreverValor(receitas, ("valorReceitaOrcamentaria" + nome + "Atual").c_str(), a.receita);
        escreverValor(receitas, ("valorDeducaoReceitaOrcamentaria" + nome + "Atual").c_str(), a.deducao);
        escreverValor(receitas, ("valorReceitaOrcamentaria" + nome + "Anterior").c_str(), b.receita);
        escreverValor(receitas, ("valorDeducaoReceitaOrcamentaria" + nome + "Anterior").c_str(), b.deducao);
    }

    const auto fontes = lerFontesOutras(c.banco, c.p.versaoFonte);
    pugi::xml_node ingressos;
    for (const auto& [codigo, nome] : fontes) {
        const ValoresFonte a = atual.porFonte.value(codigo), b = anterior.porFonte.value(codigo);
        if (a.receita.isZero() && a.deducao.isZero() && b.receita.isZero() && b.deducao.isZero())
            continue;
        if (!ingressos)
            ingressos = receitas.append_child("ingressosOutrasDestinacoesRecursos");
        pugi::xml_node f = ingressos.append_child("ingressosOutraDestinacaoRecursos");
        folhaXML(f, "nomeIngressosOutraDestinacaoRecursos", nome);
        escreverValor(f, "valorIngressosOutraDestinacaoRecursosAtual", a.receita);
        escreverValor(f, "valorDeducaoIngressosOutraDestinacaoRecursosAtual", a.deducao);
        escreverValor(f, "valorIngressosOutraDestinacaoRecursosAnterior", b.receita);
        escreverValor(f, "valorDeducaoIngressosOutraDestinacaoRecursosAnterior", b.deducao);
    }

    pugi::xml_node dispendios;
    for (const auto& [codigo, nome] : fontes) {
        const Currency a = atual.porFonte.value(codigo).despesa, b = anterior.porFonte.value(codigo).despesa;
        if (a.isZero() && b.isZero())
            continue;
        if (!dispendios)
            dispendios = dados.append_child("blocoCA13").append_child("dispendiosOutrasDestinacoesRecursos");
        pugi::xml_node f = dispendios.append_child("dispendiosOutraDestinacaoRecursos");
        folhaXML(f, "nomeDispendiosOutraDestinacaoRecursos", nome);
        escreverValor(f, "valorDispendiosOutraDestinacaoRecursosAtual", a);
        escreverValor(f, "valorDispendiosOutraDestinacaoRecursosAnterior", b);
    }
}

} // namespace tavrin
