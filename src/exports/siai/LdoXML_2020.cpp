/*
 * Builds the LDO delivery, ldo.xml, from the database. The programme tables and the LDO reports
 * are first read into memory; each report is then indexed by group and sequence, turned into a
 * block of elements and handed to the RemessaXML, which is closed last. Many blocks are tables of
 * element name and position walked by one writer, so the order of a table is the order in the
 * file. A missing report row mostly becomes a zero amount, but a budget period that is not a
 * number stops the export when there are actions to write.
 */
#include "exports/siai/LdoXML_2020.h"

#include "db/Query.h"

#include <map>
#include <utility>

namespace tavrin {

namespace {

// The rows of one tbLDO report by (GRUPO, SEQUENCIA); grupo 0 asks for the
// sequence in whichever grupo holds it.
class LinhasLdoXml {
public:
    // The maps keep pointers into linhas_, so the vector is moved in before they are filled and
    // must not change afterwards. try_emplace keeps the first row of a repeated key: with rows (1,
    // 3) and (2, 3) in that order, asking for grupo 0 and sequencia 3 finds the row of grupo 1.
    explicit LinhasLdoXml(std::vector<LinhaLdo> linhas) : linhas_(std::move(linhas))
    {
        for (const LinhaLdo& l : linhas_) {
            porGrupo_.try_emplace({l.grupo, l.sequencia}, &l);
            porSequencia_.try_emplace(l.sequencia, &l);
        }
    }
    // Gives null when no row matches. The pointer leads into this object's own vector, so it must
    // not outlive the object.
    const LinhaLdo* linha(int grupo, int sequencia) const
    {
        if (grupo == 0) {
            const auto i = porSequencia_.find(sequencia);
            return i == porSequencia_.end() ? nullptr : i->second;
        }
        const auto i = porGrupo_.find({grupo, sequencia});
        return i == porGrupo_.end() ? nullptr : i->second;
    }
    // VALORnn (coluna 1 to 6) of a row; a missing row gives zero.
    Currency valor(int grupo, int sequencia, int coluna) const
    {
        const LinhaLdo* l = linha(grupo, sequencia);
        // Columns count from 1 and the array from 0, so coluna 3 reads valor[2]. A coluna below 1
        // would turn into a huge index, which is why the tables below start their columns at 1.
        return l ? l->valor[std::size_t(coluna - 1)] : Currency();
    }
    // A copied map would still point into the other object's vector, so copying is off. Declaring
    // this also leaves the class without an implicit move, so each object is built in place from
    // its rows.
    LinhasLdoXml(const LinhasLdoXml&) = delete;
    LinhasLdoXml& operator=(const LinhasLdoXml&) = delete;
    // The rows in the order they were given, for callers that need the first row, a full pass or
    // the test for an empty report.
    const std::vector<LinhaLdo>& todas() const { return linhas_; }

private:
    std::vector<LinhaLdo> linhas_;
    std::map<std::pair<int, int>, const LinhaLdo*> porGrupo_;
    std::map<int, const LinhaLdo*> porSequencia_;
};

// Where the court's layout departs from two blanks per level.
const LeiauteRemessa kLeiauteLdo = {
    {.elemento = "indicador01", .recuo = 4},
    {.elemento = "justificativaAusenciaIndicador", .recuo = 4},
    // Its closing tag stands level with its items, not with its opening tag.
    {.elemento = "passivosContingentes02", .recuoFecho = 2},
    {.elemento = "providenciaSimples02", .recuo = 0},
    {.elemento = "metasExerciciosAnteriores04", .recuoFilhos = 4},
    // Two closing tags of the court's sample carry a trailing blank.
    {.elemento = "valorInversoesFinanceiras_Ano_4", .brancoAposFecho = true},
    {.elemento = "valorAmortizacaoDivida_Ano_3", .brancoAposFecho = true},
};

// An element of a value table: its name and where its amount is kept.
struct ValorLdoXml {
    QString nome;
    // Passed on as they are to LinhasLdoXml::valor, so grupo 0 means any group and coluna starts
    // at 1.
    int grupo, sequencia, coluna;
};

// Adds the elements in table order. An absent row still gives its element, with a zero amount, so
// the set of elements depends on the table and not on the data.
void escreverValoresLdo(ElementoRemessa& bloco, const std::vector<ValorLdoXml>& tabela, const LinhasLdoXml& linhas)
{
    for (const ValorLdoXml& e : tabela)
        bloco.valor(e.nome, centavosRemessa(linhas.valor(e.grupo, e.sequencia, e.coluna)));
}

// Entry n - 1 is the subject of SEQUENCIA n, so the order here is part of the mapping. The annual
// goals use all nine; the previous and the compared goals stop at the seventh, before the two PPP
// subjects.
const char* const kAssuntosMetasLdo[] = {
    "ReceitaTotal",
    "ReceitasPrimarias",
    "DespesaTotal",
    "DespesasPrimarias",
    "ResultadoNominal",
    "DividaPublicaConsolidada",
    "DividaConsolidadaLiquida",
    "ReceitasAdvindasPPP",
    "DespesasGeradasPPP",
};

// ---- programas01 ----

struct AcaoLdoXml {
    // One row of DESPESA, with VL_ANO_01 to VL_ANO_04 in anos[0] to anos[3]. Two rows with the
    // same action stay two entries; nothing is added up.
    QString acao;
    std::array<Currency, 4> anos{};
};

// What programasLdo needs, read in full beforehand. The vector sets the order of the programmes,
// while the maps are looked up by code and may lack an entry, for which programasLdo writes a
// filler.
struct ProgramasLdoXml {
    std::vector<QString> programas;
    std::map<QString, QString> nomesPrograma, nomesAcao;
    std::map<QString, std::pair<QString, Currency>> indicador; // the lowest CODIGO
    // By programme. One without actions has no key at all, and that is how programasLdo recognises
    // it.
    std::map<QString, std::vector<AcaoLdoXml>> acoes;
    int periodoLoa = 0; // 1 to 4, else no goal is written
};

// Reads each table with a query of its own and leaves the joining to programasLdo, which matches
// the codes as the strings stored here.
ProgramasLdoXml lerProgramasLdo(db::Database& banco)
{
    ProgramasLdoXml p;
    {
        db::Query q(banco);
        // The distinct gives one entry per programme however many expense rows it has, and the
        // order by fixes the order of the elements in the file.
        q.setSql(QStringLiteral("select distinct PROGRAMA from DESPESA order by PROGRAMA"));
        for (q.open(); !q.eof(); q.next())
            p.programas.push_back(q.field(0).asString());
    }
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select CODIGO, DESCR from TBPROGRAMA"));
        // Assigning through operator[] lets a later row with the same CODIGO replace the earlier
        // name, unlike the try_emplace used for the indicators.
        for (q.open(); !q.eof(); q.next())
            p.nomesPrograma[q.field(0).asString()] = q.field(1).asString();
    }
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select CODIGO, DESCR from TBACAO"));
        for (q.open(); !q.eof(); q.next())
            p.nomesAcao[q.field(0).asString()] = q.field(1).asString();
    }
    {
        db::Query q(banco);
        // The order by carries the rule: try_emplace ignores a programme already present, so its
        // first row wins. With CODIGO 3 and 7 for the same programme, the row of 3 is kept.
        q.setSql(QStringLiteral("select PROGRAMA, DESCRICAO, INDICE_DESEJADO from TBINDICADORES_PROGRAMA "
                                "order by CODIGO"));
        for (q.open(); !q.eof(); q.next())
            p.indicador.try_emplace(q.field(0).asString(), q.field(1).asString(), q.field(2).asCurrency());
    }
    bool temAcao = false;
    {
        db::Query q(banco);
        // The order by leaves each programme's vector sorted by action as it is filled.
        q.setSql(QStringLiteral("select PROGRAMA, ACAO, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04 from DESPESA "
                                "where PROGRAMA is not null order by PROGRAMA, ACAO"));
        for (q.open(); !q.eof(); q.next()) {
            AcaoLdoXml a{q.field(1).asString(), {}};
            // Result columns 2 to 5 are the four years, after PROGRAMA and ACAO.
            for (int k = 0; k < 4; ++k)
                a.anos[std::size_t(k)] = q.field(2 + k).asCurrency();
            p.acoes[q.field(0).asString()].push_back(std::move(a));
            temAcao = true;
        }
    }
    db::Query notas(banco);
    notas.setSql(QStringLiteral("select first 1 PERIODOLOA from TBNOTAS"));
    notas.open();
    // An empty table leaves an empty text, which toInt turns down like any other text that is not
    // a number.
    const QString periodo = notas.eof() ? QString() : notas.field(0).asString().trimmed();
    bool numero = false;
    // A failed toInt gives 0, which is outside 1 to 4, so without actions an unreadable period
    // does not matter. A number such as 7 does not throw either: the actions are then written
    // without valorMeta.
    p.periodoLoa = periodo.toInt(&numero);
    // The goal of an action is the value of the budget year: without a year
    // the actions cannot be written.
    if (temAcao && !numero)
        throw PeriodoLoaInvalido(periodo);
    return p;
}

// Gives one programa01 per code. Each has either its indicator or a justification for having none,
// and either its actions or a single action of zeros, so acoes01 is never empty.
ElementoRemessa programasLdo(const ProgramasLdoXml& p)
{
    ElementoRemessa bloco(QStringLiteral("programas01"));
    for (const QString& programa : p.programas) {
        // The reference is used only within this turn of the loop, and no other child is added to
        // bloco while it is held. In the same way, indicadores is finished with before acoes01 is
        // added.
        ElementoRemessa& e = bloco.filho(QStringLiteral("programa01"));
        // A programme without a row in TBPROGRAMA is still delivered, with " - " in place of its
        // name.
        const auto nome = p.nomesPrograma.find(programa);
        e.valor(QStringLiteral("codigoPrograma"), programa)
            .valor(QStringLiteral("nomePrograma"),
                   nome == p.nomesPrograma.end() ? QStringLiteral(" - ") : nome->second);
        ElementoRemessa& indicadores = e.filho(QStringLiteral("indicadoresPrograma01"));
        // The estimated value, like the goals further down, goes through inteiroRemessa, while the
        // amounts of the other blocks go through centavosRemessa.
        if (const auto ind = p.indicador.find(programa); ind != p.indicador.end())
            indicadores.filho(QStringLiteral("indicadores01"))
                .filho(QStringLiteral("indicador01"))
                .valor(QStringLiteral("nomeIndicador"), ind->second.first)
                .valor(QStringLiteral("valorEstimadoIndicador"), inteiroRemessa(ind->second.second));
        else
            indicadores.valor(QStringLiteral("justificativaAusenciaIndicador"), QStringLiteral("INDICADOR AUSENTE"));
        ElementoRemessa& acoes = e.filho(QStringLiteral("acoes01"));
        const auto lista = p.acoes.find(programa);
        // The continue is needed as well as the filler: the loop below reads through lista, which
        // points at no entry here.
        if (lista == p.acoes.end()) {
            acoes.filho(QStringLiteral("acao01"))
                .valor(QStringLiteral("codigoAcao"), QStringLiteral("0"))
                .valor(QStringLiteral("nomeAcao"), QStringLiteral("0"))
                .valor(QStringLiteral("valorMeta"), QStringLiteral("0"));
            continue;
        }
        for (const AcaoLdoXml& a : lista->second) {
            ElementoRemessa& acao = acoes.filho(QStringLiteral("acao01"));
            const auto nomeAcao = p.nomesAcao.find(a.acao);
            // A name that was found gets a blank in front; the filler " - " already brings its
            // own.
            acao.valor(QStringLiteral("codigoAcao"), a.acao)
                .valor(QStringLiteral("nomeAcao"),
                       nomeAcao == p.nomesAcao.end() ? QStringLiteral(" - ") : QLatin1Char(' ') + nomeAcao->second);
            // The period counts from 1, so 2 takes anos[1], the value of VL_ANO_02. Outside the
            // range the element is left out, not written as zero.
            if (p.periodoLoa >= 1 && p.periodoLoa <= 4)
                acao.valor(QStringLiteral("valorMeta"), inteiroRemessa(a.anos[std::size_t(p.periodoLoa - 1)]));
        }
    }
    return bloco;
}

// ---- riscosFiscaisProvidencias02 ----

const char* const kRotulosRiscoLdo[] = {
    "Demandas Judiciais",           "Dívidas em Processos de Reconhecimento",
    "Avais e Garantias Concedidas", "Assunção de Passivos",
    "Assistência Diversas",         "Outros Passivos Contigentes",
    "Frustação de Arrecadação",     "Restituição de Tributos a Maior",
    "Discrepância de Projeções",    "Outros Riscos Fiscais",
};

// Runs the same steps for two lists that differ in element names and in how the description is
// made up. Each list is built apart and joins the block only if it received a risk, so a report
// without positive values gives a block with no lists.
ElementoRemessa riscosLdo(const LinhasLdoXml& linhas)
{
    ElementoRemessa bloco(QStringLiteral("riscosFiscaisProvidencias02"));
    // Sequences 1 to 6 are contingent liabilities, 7 to 10 other risks; a
    // risk is written only when its value is above zero.
    for (int grupo = 0; grupo < 2; ++grupo) {
        ElementoRemessa lista(grupo == 0 ? QStringLiteral("passivosContingentes02")
                                         : QStringLiteral("demaisRiscosFiscaisPassivos02"));
        for (int seq = grupo == 0 ? 1 : 7; seq <= (grupo == 0 ? 6 : 10); ++seq) {
            // The 0 asks for the sequence in any group of the report. It is unrelated to the
            // loop's grupo, which only chooses between the two lists.
            const LinhaLdo* l = linhas.linha(0, seq);
            // The null test has to come first, because the value is read through the same pointer.
            if (!l || l->valor[0] <= Currency())
                continue;
            // Labels follow the sequences from index 0, so sequence 7 takes entry 6, "Frustação de
            // Arrecadação". The accented letters are why this is fromUtf8 and not fromLatin1.
            const QString rotulo = QString::fromUtf8(kRotulosRiscoLdo[seq - 1]);
            ElementoRemessa& risco = grupo == 0
                                         ? lista.filho(QStringLiteral("passivoContingente02"))
                                               .valor(QStringLiteral("descricaoPassivoContingente"), rotulo)
                                         : lista.filho(QStringLiteral("outroRiscoFiscalPassivo02"))
                                               .valor(QStringLiteral("descricaoOutroRiscoFiscalPassivo"), rotulo);
            // A contingent liability without a description falls back to its label, after a
            // leading blank. The other risks have a blank on both sides and no fallback, so an
            // empty description comes out as two blanks.
            const QString descricao = grupo == 0 ? QLatin1Char(' ') + (l->descricao.isEmpty() ? rotulo : l->descricao)
                                                 : QLatin1Char(' ') + l->descricao + QLatin1Char(' ');
            risco.filho(QStringLiteral("providencias02"))
                .filho(QStringLiteral("providenciaSimples02"))
                .valor(QStringLiteral("descricaoProvidencia"), descricao)
                .valor(QStringLiteral("valor"), centavosRemessa(l->valor[0]));
        }
        if (!lista.filhos().empty())
            bloco.acrescentar(std::move(lista));
    }
    return bloco;
}

// ---- metasAnuais03, metasExerciciosAnteriores04, metasComparadas05 ----

ElementoRemessa metasAnuaisLdo(const LinhasLdoXml& metas, const LinhasLdoXml& indice)
{
    // Only the first row of the index report counts. Without one, the inflation, PIB and RCL
    // values are all zero and the block keeps the same elements.
    const LinhaLdo* i = indice.todas().empty() ? nullptr : &indice.todas().front();
    const Currency inflacao1 = i ? i->percentual[0] : Currency();
    const Currency inflacao2 = i ? i->percentual[1] : Currency();
    // A single PIB and a single RCL figure serve all three years below.
    const Currency pib = i ? i->valor[0] : Currency();
    const Currency rcl = i ? i->valor[1] : Currency();
    ElementoRemessa bloco(QStringLiteral("metasAnuais03"));
    // There is no third current-value inflation index: the year after next
    // repeats the next year's.
    const std::pair<const char*, Currency> indices[] = {
        {"valorInflacaoProjetada_Ano", inflacao1},
        {"valorInflacaoProjetada_Ano_1", inflacao2},
        {"valorInflacaoProjetada_Ano_2", inflacao2},
        {"valorProjecaoPIB_Ano", pib},
        {"valorProjecaoPIB_Ano_1", pib},
        {"valorProjecaoPIB_Ano_2", pib},
        {"valorProjecaoRCL_Ano", rcl},
        {"valorProjecaoRCL_Ano_1", rcl},
        {"valorProjecaoRCL_Ano_2", rcl},
    };
    for (const auto& [nome, valor] : indices)
        bloco.valor(QString::fromLatin1(nome), centavosRemessa(valor));
    std::vector<ValorLdoXml> tabela;
    // Subject n is the row of SEQUENCIA n, and its three years come from columns 1, 3 and 5. For n
    // = 3, valorDespesaTotal_Ano_1 is VALOR03 of row 3. Columns 2, 4 and 6 are not used in this
    // block.
    for (int n = 1; n <= 9; ++n) {
        const QString x = QStringLiteral("valor") + QString::fromLatin1(kAssuntosMetasLdo[n - 1]);
        tabela.push_back({x + QStringLiteral("_Ano"), 0, n, 1});
        tabela.push_back({x + QStringLiteral("_Ano_1"), 0, n, 3});
        tabela.push_back({x + QStringLiteral("_Ano_2"), 0, n, 5});
    }
    escreverValoresLdo(bloco, tabela, metas);
    return bloco;
}

// Sets planned against realised amounts for the first seven subjects: row n of the evaluation
// report gives valorPrevisto from column 1 and valorRealizado from column 2.
ElementoRemessa metasAnterioresLdo(const LinhasLdoXml& avaliacao, const LinhasLdoXml& indice)
{
    const LinhaLdo* i = indice.todas().empty() ? nullptr : &indice.todas().front();
    const Currency pib = i ? i->valor[0] : Currency();
    ElementoRemessa bloco(QStringLiteral("metasExerciciosAnteriores04"));
    bloco.valor(QStringLiteral("valorProjecaoPIB"), centavosRemessa(pib))
        .valor(QStringLiteral("valorRealizacaoPIB"), centavosRemessa(pib))
        .valor(QStringLiteral("valorRCL"), centavosRemessa(i ? i->valor[1] : Currency()));
    for (int n = 1; n <= 7; ++n) {
        const QString x = QString::fromLatin1(kAssuntosMetasLdo[n - 1]);
        // The primary revenue and expense are not evaluated: the court's
        // layout takes a fixed 1 for them.
        if (n == 2 || n == 4) {
            // The text goes in as it is, without centavosRemessa, and the continue keeps rows 2
            // and 4 of the report from being read.
            bloco.valor(QStringLiteral("valorPrevisto") + x, QStringLiteral("1"))
                .valor(QStringLiteral("valorRealizado") + x, QStringLiteral("1"));
            continue;
        }
        // A table of two entries per turn keeps the planned and the realised amount of a subject
        // side by side, as the fixed pairs above are.
        escreverValoresLdo(
            bloco, {{QStringLiteral("valorPrevisto") + x, 0, n, 1}, {QStringLiteral("valorRealizado") + x, 0, n, 2}},
            avaliacao);
    }
    return bloco;
}

// Here the group matters, because the same sequence is asked for in both: grupo 1 gives the
// current values and grupo 2 the constant ones.
ElementoRemessa metasComparadasLdo(const LinhasLdoXml& comparadas)
{
    ElementoRemessa bloco(QStringLiteral("metasComparadas05"));
    // Entry c - 1 is the suffix of column c, so VALOR01 goes out as "_Ano_3" and VALOR06 as
    // "_2_Ano".
    const char* const sufixos[] = {"_Ano_3", "_Ano_2", "_Ano_1", "Ano", "_1_Ano", "_2_Ano"};
    std::vector<ValorLdoXml> tabela;
    // Gives 2 x 7 x 6 = 84 entries, with all of grupo 1 before grupo 2. For grupo 2, n = 1 and c =
    // 5 the element is valorConstanteReceitaTotal_1_Ano, from VALOR05.
    for (int grupo = 1; grupo <= 2; ++grupo)
        for (int n = 1; n <= 7; ++n)
            for (int c = 1; c <= 6; ++c)
                tabela.push_back({(grupo == 1 ? QStringLiteral("valorCorrente") : QStringLiteral("valorConstante")) +
                                      QString::fromLatin1(kAssuntosMetasLdo[n - 1]) +
                                      QString::fromLatin1(sufixos[c - 1]),
                                  grupo, n, c});
    escreverValoresLdo(bloco, tabela, comparadas);
    return bloco;
}

// ---- evolucaoPL06, alienacaoAtivo07 ----

// Three years per subject: _Ano_2 from VALOR01, _Ano_3 from VALOR02, _Ano_4
// from VALOR03.
std::vector<ValorLdoXml> tabelaTresAnosLdo(std::initializer_list<const char*> assuntos)
{
    std::vector<ValorLdoXml> tabela;
    // The row number is the subject's place in the list, so this suits only reports whose rows run
    // from 1 without gaps. The third subject with c = 2 is the "_Ano_3" element, from VALOR02 of
    // row 3.
    int seq = 0;
    for (const char* assunto : assuntos) {
        ++seq;
        for (int c = 1; c <= 3; ++c)
            tabela.push_back(
                {QStringLiteral("valor") + QString::fromLatin1(assunto) + QStringLiteral("_Ano_%1").arg(c + 1), 0, seq,
                 c});
    }
    return tabela;
}

// The order of the names is the mapping: rows 1 to 3 are the plain subjects and rows 4 to 6 the
// same three ending in RP. Moving a name would attach it to another row.
ElementoRemessa evolucaoPLLdo(const LinhasLdoXml& linhas)
{
    ElementoRemessa bloco(QStringLiteral("evolucaoPL06"));
    escreverValoresLdo(
        bloco, tabelaTresAnosLdo({"Patrimonio", "Reservas", "Resultado", "PatrimonioRP", "ReservasRP", "ResultadoRP"}),
        linhas);
    return bloco;
}

// Pairs each subject with its row number, because the rows used jump from 2 to 5 and
// tabelaTresAnosLdo would number them without the gap.
ElementoRemessa alienacaoLdo(const LinhasLdoXml& linhas)
{
    // Report 6 keeps nine rows: receipts from movable assets (1), immovable
    // assets (2), intangible assets (3) and financial income (4), then the
    // uses: investments (5), financial inversions (6), debt amortisation
    // (7), the general (8) and the own (9) social-security regime. The
    // layout has no element for rows 3 and 4.
    const std::pair<const char*, int> assuntos[] = {
        {"AlienacaoBensMoveis", 1},
        {"AlienacaoBensImoveis", 2},
        {"Investimentos", 5},
        {"InversoesFinanceiras", 6},
        {"AmortizacaoDivida", 7},
        {"RGPS", 8},
        {"RPPS", 9},
    };
    ElementoRemessa bloco(QStringLiteral("alienacaoAtivo07"));
    // With row 6 and c = 3 this gives valorInversoesFinanceiras_Ano_4, from VALOR03. That name and
    // valorAmortizacaoDivida_Ano_3 also stand in kLeiauteLdo, so a change to how names are put
    // together here must be made there too.
    for (const auto& [assunto, seq] : assuntos)
        for (int c = 1; c <= 3; ++c)
            bloco.valor(QStringLiteral("valor") + QString::fromLatin1(assunto) + QStringLiteral("_Ano_%1").arg(c + 1),
                        centavosRemessa(linhas.valor(0, seq, c)));
    return bloco;
}

// ---- receitasDespesasPrevidenciarias08, projecaoRPPS09 ----

const std::pair<int, const char*> kPosicoesRppsLdo[] = {
    {6, "valorPPRCoContribuicoesSeguradosPessoalCivilAtivo"},
    {7, "valorPPRCoContribuicoesSeguradosPessoalCivilInativo"},
    {8, "valorPPRCoContribuicoesSeguradosPessoalCivilPensionista"},
    {10, "valorPPRCoContribuicoesSeguradosPessoalMilitarAtivo"},
    {11, "valorPPRCoContribuicoesSeguradosPessoalMilitarInativo"},
    {12, "valorPPRCoContribuicoesSeguradosPessoalMilitarPensionista"},
    {15, "valorPPRCoContribuicoesPatronaisPessoalCivilAtivo"},
    {16, "valorPPRCoContribuicoesPatronaisPessoalCivilInativo"},
    {17, "valorPPRCoContribuicoesPatronaisPessoalCivilPensionista"},
    {19, "valorPPRCoContribuicoesPatronaisPessoalMilitarAtivo"},
    {20, "valorPPRCoContribuicoesPatronaisPessoalMilitarInativo"},
    {21, "valorPPRCoContribuicoesPatronaisPessoalMilitarPensionista"},
    {22, "valorPPRCoContribuicoesPatronaisParcelamento"},
    {24, "valorPPRCoReceitaPatrimonialImobiliaria"},
    {25, "valorPPRCoReceitaPatrimonialMobiliarios"},
    {26, "valorPPRCoReceitaPatrimonialOutras"},
    {27, "valorPPRCoReceitaServicos"},
    {28, "valorPPRCoReceitaAportePeriodico"},
    {30, "valorPPRCoCompensacaoRGPSRPPS"},
    {31, "valorPPRCoDemaisReceitasCorrentes"},
    {33, "valorPPRCaAlienacaoBens"},
    {34, "valorPPRCaAmortizacaoEmprestimos"},
    {35, "valorPPRCaOutrasReceitasCapital"},
    {39, "valorPPDAdDespesasCorrentes"},
    {40, "valorPPDAdDespesasCapital"},
    {43, "valorPPDPrPessoalCivilAposentadorias"},
    {44, "valorPPDPrPessoalCivilPensoes"},
    {45, "valorPPDPrPessoalCivilOutros"},
    {47, "valorPPDPrPessoalMilitarReformas"},
    {48, "valorPPDPrPessoalMilitarPensoes"},
    {49, "valorPPDPrPessoalMilitarOutros"},
    {51, "valorPPDPrCompensacaoRPPSRGPS"},
    {52, "valorPPDPrDemaisDespesasPrevidenciarias"},
    {56, "valorPPRecursosRPPSArrecadadosExerciciosAnteriores"},
    {58, "valorPPReservaOrcamentariaRPPS"},
    {60, "valorPPAPAContribuicaoPatronalSuplementar"},
    {61, "valorPPAPAAportePeriodicosValoresPredefinidos"},
    {62, "valorPPAOutrosAportes"},
    {63, "valorPPARecursosCoberturaDeficitFinanceiro"},
    {65, "valorPPBDCaixaEquivalentes"},
    {66, "valorPPBDInvestimentosAplicacoes"},
    {67, "valorPPBDOutros"},
    {73, "valorPFRCoContribuicoesSeguradosPessoalCivilAtivo"},
    {74, "valorPFRCoContribuicoesSeguradosPessoalCivilInativo"},
    {75, "valorPFRCoContribuicoesSeguradosPessoalCivilPensionista"},
    {77, "valorPFRCoContribuicoesSeguradosPessoalMilitarAtivo"},
    {78, "valorPFRCoContribuicoesSeguradosPessoalMilitarInativo"},
    {79, "valorPFRCoContribuicoesSeguradosPessoalMilitarPensionista"},
    {82, "valorPFRCoContribuicoesPatronaisPessoalCivilAtivo"},
    {83, "valorPFRCoContribuicoesPatronaisPessoalCivilInativo"},
    {84, "valorPFRCoContribuicoesPatronaisPessoalCivilPensionista"},
    {86, "valorPFRCoContribuicoesPatronaisPessoalMilitarAtivo"},
    {87, "valorPFRCoContribuicoesPatronaisPessoalMilitarInativo"},
    {88, "valorPFRCoContribuicoesPatronaisPessoalMilitarPensionista"},
    {89, "valorPFRCoContribuicoesPatronaisParcelamento"},
    {91, "valorPFRCoReceitaPatrimonialImobiliaria"},
    {92, "valorPFRCoReceitaPatrimonialMobiliarios"},
    {93, "valorPFRCoReceitaPatrimonialOutras"},
    {94, "valorPFRCoReceitaServicos"},
    {96, "valorPFRCoCompensacaoRGPSRPPS"},
    {97, "valorPFRCoDemaisReceitasCorrentes"},
    {99, "valorPFRCaAlienacaoBens"},
    {100, "valorPFRCaAmortizacaoEmprestimos"},
    {101, "valorPFRCaOutrasReceitasCapital"},
    {105, "valorPFDAdDespesasCorrentes"},
    {106, "valorPFDAdDespesasCapital"},
    {109, "valorPFDPrPessoalCivilAposentadorias"},
    {110, "valorPFDPrPessoalCivilPensoes"},
    {111, "valorPFDPrPessoalCivilOutros"},
    {113, "valorPFDPrPessoalMilitarReformas"},
    {114, "valorPFDPrPessoalMilitarPensoes"},
    {115, "valorPFDPrPessoalMilitarOutros"},
    {117, "valorPFDPrCompensacaoRPPSRGPS"},
    {118, "valorPFDPrDemaisDespesasPrevidenciarias"},
    {122, "valorPFARecursosCoberturaInsuficienciasFinanceiras"},
    {123, "valorPFARecursosFormacaoReserva"},
};

// Each pair covers the two years before ano: for 2020, the year 2018 from VALOR02 and 2019 from
// VALOR03. Repeated 76 times, that makes 152 elements.
ElementoRemessa projecaoRppsLdo(const LinhasLdoXml& linhas, int ano)
{
    ElementoRemessa bloco(QStringLiteral("projecaoRPPS09"));
    // A report without rows gives one element with three empty values. One that has rows but lacks
    // sequence 3 or 53 takes the other branch and gets zero amounts.
    if (linhas.todas().empty())
        bloco.filho(QStringLiteral("projecaoExercicioRPPS09"))
            .valor(QStringLiteral("exercicio"), QString())
            .valor(QStringLiteral("valorReceitasPrevidenciarias"), QString())
            .valor(QStringLiteral("valorDespesasPrevidenciarias"), QString());
    else
        // Revenue is the total of SEQUENCIA 3, expense that of SEQUENCIA 53;
        // the court's layout takes the same pair 76 times.
        for (int vez = 0; vez < 76; ++vez)
            for (int k = 0; k < 2; ++k)
                bloco.filho(QStringLiteral("projecaoExercicioRPPS09"))
                    .valor(QStringLiteral("exercicio"), QString::number(ano - 2 + k))
                    .valor(QStringLiteral("valorReceitasPrevidenciarias"), centavosRemessa(linhas.valor(0, 3, 2 + k)))
                    .valor(QStringLiteral("valorDespesasPrevidenciarias"), centavosRemessa(linhas.valor(0, 53, 2 + k)));
    return bloco;
}

// ---- renunciaReceitas10, margemExpansaoDespesas11 ----

ElementoRemessa renunciaLdo(const LinhasLdoXml& linhas)
{
    ElementoRemessa bloco(QStringLiteral("renunciaReceitas10"));
    // The filler depends on the report being empty, not on what gets written: if rows exist but
    // the loop below skips them all, the block stays without children.
    if (linhas.todas().empty())
        bloco.filho(QStringLiteral("renunciaReceita10"))
            .valor(QStringLiteral("tributo"), QStringLiteral("00"))
            .valor(QStringLiteral("modalidade"), QStringLiteral("00"))
            .valor(QStringLiteral("beneficiarios"), QStringLiteral("00"))
            .valor(QStringLiteral("ValorAnoReferencia"), QStringLiteral("0"))
            .valor(QStringLiteral("ValorAnoReferencia_1"), QStringLiteral("0"))
            .valor(QStringLiteral("ValorAnoReferencia_2"), QStringLiteral("0"))
            .valor(QStringLiteral("compensacao"), QStringLiteral("00"));
    for (const LinhaLdo& l : linhas.todas()) {
        // A waiver not fully described is not delivered.
        if (l.tributo.isEmpty() || l.modalidade.isEmpty() || l.spb.isEmpty())
            continue;
        // compensacao is not among the texts tested above, so a waiver with that one empty is
        // still written.
        bloco.filho(QStringLiteral("renunciaReceita10"))
            .valor(QStringLiteral("tributo"), l.tributo)
            .valor(QStringLiteral("modalidade"), l.modalidade)
            .valor(QStringLiteral("beneficiarios"), l.spb)
            .valor(QStringLiteral("ValorAnoReferencia"), centavosRemessa(l.valor[0]))
            .valor(QStringLiteral("ValorAnoReferencia_1"), centavosRemessa(l.valor[1]))
            .valor(QStringLiteral("ValorAnoReferencia_2"), centavosRemessa(l.valor[2]))
            .valor(QStringLiteral("compensacao"), l.compensacao);
    }
    return bloco;
}

// Rows 1 to 4 each give one element from VALOR01, and row 5 is treated apart because a value never
// entered must be told from a zero.
ElementoRemessa margemLdo(const LinhasLdoXml& linhas)
{
    ElementoRemessa bloco(QStringLiteral("margemExpansaoDespesas11"));
    escreverValoresLdo(bloco,
                       {{QStringLiteral("valorAumentoPermanenteReceita"), 0, 1, 1},
                        {QStringLiteral("valorTransferenciasConstitucionais"), 0, 2, 1},
                        {QStringLiteral("valorTransferenciasFUNDEB"), 0, 3, 1},
                        {QStringLiteral("valorReducaoPermanenteDespesa"), 0, 4, 1}},
                       linhas);
    // The impact of new expenses never entered is delivered as 1, as the
    // court's layout takes it.
    const LinhaLdo* novas = linhas.linha(0, 5);
    // A missing row 5 and a null VALOR01 both give "1", while a zero that was entered goes out as
    // a zero amount. valor01Nulo is what separates the last two, since the amount alone could not.
    bloco
        .valor(QStringLiteral("valorNovasDOCC"),
               novas && !novas->valor01Nulo ? centavosRemessa(novas->valor[0]) : QStringLiteral("1"))
        .valor(QStringLiteral("valorNovasDOCCGeradasPPP"), QStringLiteral("1"));
    return bloco;
}

} // namespace

// Writes block 08 into a delivery that is already open and leaves it open, so the caller answers
// for the blocks around it and for concluir. The rows are copied into an index of their own, and
// the caller's vector stays as it was.
void GerarSIAI_LDO_ReceitasDespesasRPPS_XML_2020(RemessaXML& r, const std::vector<LinhaLdo>& linhas77)
{
    const LinhasLdoXml linhas(linhas77);
    ElementoRemessa bloco(QStringLiteral("receitasDespesasPrevidenciarias08"));
    // Each position is the row of that SEQUENCIA: "_Ano_4" from VALOR01,
    // "_Ano_3" from VALOR02, "_Ano_2" from VALOR03.
    std::vector<ValorLdoXml> tabela;
    // The suffix falls as the column rises, the reverse of tabelaTresAnosLdo: c = 1 gives 5 - 1,
    // "_Ano_4". Sequences not in the list, such as 9 and 13, are not delivered.
    for (const auto& [seq, nome] : kPosicoesRppsLdo)
        for (int c = 1; c <= 3; ++c)
            tabela.push_back({QString::fromLatin1(nome) + QStringLiteral("_Ano_%1").arg(5 - c), 0, seq, c});
    escreverValoresLdo(bloco, tabela, linhas);
    r.escrever(bloco);
}

// Writes the eleven blocks in the order of the numbers that end their names, 01 to 11; the order
// of the calls below is what keeps it.
void GerarSIAI_LDO_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados)
{
    // Everything is read before the file is opened: a refusal leaves no file.
    const ProgramasLdoXml programas = lerProgramasLdo(banco);
    const LinhasLdoXml riscos(lerLinhasLdo(banco, kLdoRiscosFiscais));
    const LinhasLdoXml metas(lerLinhasLdo(banco, kLdoMetasAnuais));
    const LinhasLdoXml avaliacao(lerLinhasLdo(banco, kLdoAvaliacaoMetas));
    const LinhasLdoXml comparadas(lerLinhasLdo(banco, kLdoMetasComparadas));
    const LinhasLdoXml patrimonio(lerLinhasLdo(banco, kLdoEvolucaoPatrimonio));
    const LinhasLdoXml alienacao(lerLinhasLdo(banco, kLdoAlienacaoAtivos));
    // Read once and used twice: block 08 takes the plain rows, while the projection of block 09
    // needs them indexed, in a copy.
    const std::vector<LinhaLdo> linhas77 = lerLinhasLdo(banco, kLdoRppsFinanceiro);
    const LinhasLdoXml rpps(linhas77);
    const LinhasLdoXml renuncia(lerLinhasLdo(banco, kLdoRenunciaReceita));
    const LinhasLdoXml margem(lerLinhasLdo(banco, kLdoMargemExpansao));
    // Shared by blocks 03 and 04, which take their PIB and RCL figures from its first row.
    const LinhasLdoXml indice(lerLinhasLdo(banco, kLdoIndices));

    RemessaXML r(pasta, QStringLiteral("ldo.xml"), dados, TipoRemessa::Ldo, kLeiauteLdo);
    r.escrever(programasLdo(programas));
    r.escrever(riscosLdo(riscos));
    r.escrever(metasAnuaisLdo(metas, indice));
    r.escrever(metasAnterioresLdo(avaliacao, indice));
    r.escrever(metasComparadasLdo(comparadas));
    r.escrever(evolucaoPLLdo(patrimonio));
    r.escrever(alienacaoLdo(alienacao));
    GerarSIAI_LDO_ReceitasDespesasRPPS_XML_2020(r, linhas77);
    // The year is expected in characters 3 to 6 of competencia, so "012020" gives 2020. Text there
    // that is not a number would give 0.
    r.escrever(projecaoRppsLdo(rpps, dados.competencia.mid(2, 4).toInt()));
    r.escrever(renunciaLdo(renuncia));
    r.escrever(margemLdo(margem));
    // Has to follow the last block. An exception thrown while a block is built or written leaves
    // the function before this call.
    r.concluir();
}

} // namespace tavrin
