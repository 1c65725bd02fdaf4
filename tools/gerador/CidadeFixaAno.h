#pragma once
// The fixed tables of the generated city: its órgãos and managing units,
// the actions of each area with their fontes and natures, revenue codes and
// fontes, the names its people and firms are drawn from, and the
// occupations of the people it hires for services.
#include <QString>

namespace tavrin::gerador {

struct OrgaoFixo {
    const char* codigo;
    const char* descr;
    int grupo;
    const char* ug;
    const char* poder;
    bool autarquia;
    bool pequeno;
    bool incorporado = false;
};
// One órgão of each work group is a "Grupo Distinto" (AUTARQUIA 'S'), as a
// city marks them so that the login and "Mudar Grupo de Trabalho" offer
// every group, the chamber's among them. The pension institute is an
// autarquia previdenciária (PODER "8"): the journal then books the
// retirements and pensions it pays (elements 01 and 03) as the pension
// body's own benefits.
inline const OrgaoFixo kOrgaos[] = {
    {"01001", "CAMARA MUNICIPAL", 1, "101001", "1", true, true},
    {"02001", "SECRETARIA DE ADMINISTRACAO E GABINETE", 2, "201001", "2", true, true},
    {"02002", "SECRETARIA MUNICIPAL DE EDUCACAO", 2, "201001", "2", false, true},
    {"02003", "SECRETARIA MUNICIPAL DE OBRAS E URBANISMO", 2, "201001", "2", false, false},
    {"02004", "SECRETARIA MUNICIPAL DE ASSISTENCIA SOCIAL", 2, "201001", "2", false, false},
    {"02005", "SECRETARIA MUNICIPAL DE AGRICULTURA", 2, "201001", "2", false, false},
    {"02006", "SECRETARIA MUNICIPAL DE CULTURA E TURISMO", 2, "201001", "2", false, false},
    {"02007", "SECRETARIA MUNICIPAL DE ESPORTE E LAZER", 2, "201001", "2", false, false},
    {"02008", "SECRETARIA MUNICIPAL DE MEIO AMBIENTE", 2, "201001", "2", false, false},
    {"02009", "SECRETARIA MUNICIPAL DE TRANSPORTES", 2, "201001", "2", false, false},
    {"02010", "SECRETARIA MUNICIPAL DE FINANCAS", 2, "201001", "2", false, false},
    {"03001", "FUNDO MUNICIPAL DE SAUDE", 3, "301001", "2", true, true},
    {"04001", "INSTITUTO DE PREVIDENCIA DOS SERVIDORES", 4, "401001", "8", true, true},
    {"05001", "FUNDACAO MUNICIPAL DE CULTURA", 5, "501001", "2", true, true, true},
};

// Each unit with its "Poder/Orgão" of the managing-unit form (the power the
// MSC reports it under): the chamber, the city hall with its health fund and
// the foundation whose books it keeps, the pension fund.
// Each unit's address (street and number, in the city's centre), which the
// SEFIP file carries for the unit and for its responsible party.
struct UgFixa {
    const char* ug;
    const char* nome;
    const char* poder;
    const char* rua;
    const char* numero;
};
inline const UgFixa kUgs[] = {
    {"101001", "CAMARA MUNICIPAL DE SAO BENTO DO ORIENTE", "20231", "RUA JOAO PESSOA", "120"},
    {"201001", "PREFEITURA MUNICIPAL DE SAO BENTO DO ORIENTE", "10131", "PRACA DA INDEPENDENCIA", "1"},
    {"301001", "FUNDO MUNICIPAL DE SAUDE DE SAO BENTO", "10131", "RUA PADRE IBIAPINA", "45"},
    {"401001", "INSTITUTO DE PREVIDENCIA DE SAO BENTO", "10132", "AVENIDA GETULIO VARGAS", "310"},
    {"501001", "FUNDACAO MUNICIPAL DE CULTURA DE SAO BENTO", "10131", "RUA DO ROSARIO", "78"},
};
inline const QString kCepMunicipio = QStringLiteral("58865000");
// The municipality's IBGE code (a code of the state's range), line 1 of the MSC.
inline const QString kCodigoMunicipio = QStringLiteral("2513703");

// An action of an órgão: função, subfunção, programa, ação, its fontes and
// the natures it commits.
struct AcaoFixa {
    const char* orgao;
    const char* funcao;
    const char* subfuncao;
    const char* programa;
    const char* acao;
    const char* descr;
    const char* fontes;
    const char* naturezas;
};
// Natures by letter, in kNaturezas order; a fonte written "fonte:LETTERS"
// takes those natures instead of the action's. The bound resources of
// education (111, the FUNDEB's 112 and 113, the VAAT complement's 118 and
// 119 from 2021) and of health (211) are spent by the year's own plans for
// them (ExecucaoAno::planejarVinculadas).
inline const AcaoFixa kAcoes[] = {
    {"01001", "01", "031", "0001", "2001", "MANUTENCAO DAS ATIVIDADES LEGISLATIVAS", "001", "ABCDEFH"},
    {"02001", "04", "122", "0002", "2002", "MANUTENCAO DA ADMINISTRACAO GERAL", "001", "ABCDEFGH"},
    {"02001", "28", "843", "0000", "0001", "SERVICO DA DIVIDA INTERNA", "001", "MN"},
    {"02002", "12", "361", "0003", "2003", "MANUTENCAO DO ENSINO FUNDAMENTAL", "112:ABCD 113:C 111:ABCD", "ABCDE"},
    {"02002", "12", "365", "0003", "2004", "MANUTENCAO DA EDUCACAO INFANTIL", "113:C 001 111:C 118:AB 119:CJ", "ABCDE"},
    {"02002", "12", "361", "0003", "1001", "CONSTRUCAO E REFORMA DE ESCOLAS", "190 001", "IJ"},
    {"02003", "15", "451", "0004", "1002", "PAVIMENTACAO DE VIAS URBANAS", "001", "IJ"},
    {"02003", "15", "452", "0004", "2005", "MANUTENCAO DA LIMPEZA URBANA", "001", "ABCDE"},
    {"02004", "08", "244", "0005", "2006", "PROTECAO SOCIAL BASICA", "001", "ABCDKL"},
    {"02005", "20", "606", "0008", "2007", "APOIO AO PEQUENO PRODUTOR RURAL", "001", "ABCDEJ"},
    {"02006", "13", "392", "0009", "2008", "DIFUSAO CULTURAL E EVENTOS", "001", "ABCDEF"},
    {"02007", "27", "812", "0010", "2009", "PROMOCAO DO ESPORTE AMADOR", "001", "ABCDEF"},
    {"02008", "18", "541", "0011", "2010", "PRESERVACAO AMBIENTAL", "001", "ABCDE"},
    {"02009", "26", "782", "0012", "2011", "MANUTENCAO DE ESTRADAS VICINAIS", "001", "ABCDEJ"},
    {"02010", "04", "123", "0002", "2012", "ADMINISTRACAO TRIBUTARIA E FINANCEIRA", "001", "ABCDEF"},
    {"03001", "10", "301", "0006", "2013", "ATENCAO BASICA A SAUDE", "214 001 211:ABCDJ", "ABCDEFH"},
    {"03001", "10", "302", "0006", "2014", "MEDIA E ALTA COMPLEXIDADE", "214 211:C", "CDEJ"},
    {"03001", "10", "122", "0006", "2018", "ADMINISTRACAO DO FUNDO DE SAUDE", "211", "AB"},
    {"04001", "09", "272", "0007", "2015", "PAGAMENTO DE APOSENTADORIAS E PENSOES", "410", "OP"},
    {"04001", "09", "122", "0007", "2016", "ADMINISTRACAO DO REGIME PROPRIO", "410", "ABCDE"},
    {"05001", "13", "392", "0030", "2017", "MANUTENCAO DA FUNDACAO DE CULTURA", "001", "CDE"},
};

// The further actions of a whole city: per órgão a theme, its função and
// subfunções, its programme and the sources its appropriations use.
struct AreaOrgao {
    const char* orgao;
    const char* funcao;
    const char* subfuncoes;
    const char* programa;
    const char* fontes;
    const char* tema;
};
inline const AreaOrgao kAreas[] = {
    {"01001", "01", "031 032 122", "0013", "001", "ACAO LEGISLATIVA"},
    {"02001", "04", "121 122 126 128 131", "0014", "001", "GESTAO ADMINISTRATIVA"},
    {"02001", "28", "843 846", "0000", "001", "ENCARGOS ESPECIAIS"},
    {"02002", "12", "361 365 366 367 306", "0015", "001 112 113 190", "EDUCACAO BASICA"},
    {"02003", "15", "451 452 453", "0016", "001", "INFRAESTRUTURA URBANA"},
    {"02003", "17", "511 512", "0017", "001", "SANEAMENTO"},
    {"02003", "16", "482", "0018", "001", "HABITACAO"},
    {"02004", "08", "241 242 243 244", "0019", "001", "ASSISTENCIA SOCIAL"},
    {"02004", "14", "422", "0020", "001", "DIREITOS DA CIDADANIA"},
    {"02005", "20", "608 605 606", "0021", "001", "DESENVOLVIMENTO RURAL"},
    {"02006", "13", "391 392", "0022", "001", "CULTURA"},
    {"02006", "23", "695", "0023", "001", "TURISMO"},
    {"02007", "27", "811 812 813", "0024", "001", "DESPORTO E LAZER"},
    {"02008", "18", "541 542 543", "0025", "001", "GESTAO AMBIENTAL"},
    {"02009", "26", "782 784", "0026", "001", "TRANSPORTE"},
    {"02010", "04", "123 124 129", "0027", "001", "GESTAO FAZENDARIA"},
    {"03001", "10", "301 302 303 304 305", "0028", "214 001", "SAUDE"},
    {"04001", "09", "271 272 274", "0029", "410", "PREVIDENCIA"},
};
inline constexpr int kAcoesPorOrgao = 16;
// Natures of the further activities, taken six in a row (letters of kNaturezas).
inline const char kNaturezasAtividade[] = "CDEFGKLH";

struct NaturezaFixa {
    const char* codigo;
    const char* descr;
    Retencoes retencoes;
    std::int64_t medio;
    int peso;
    bool folha;
};
// The letters of kAcoes.naturezas index this table: A is the first row.
inline const NaturezaFixa kNaturezas[] = {
    {"3190110000", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL", Retencoes::Folha, 0, 0, true},               // A
    {"3190130000", "OBRIGACOES PATRONAIS", Retencoes::Nenhuma, 0, 0, true},                                      // B
    {"3390300000", "MATERIAL DE CONSUMO", Retencoes::Nenhuma, 450000, 30, false},                                // C
    {"3390390000", "OUTROS SERVICOS DE TERCEIROS - PESSOA JURIDICA", Retencoes::ServicoPJ, 900000, 25, false},   // D
    {"3390360000", "OUTROS SERVICOS DE TERCEIROS - PESSOA FISICA", Retencoes::ServicoPF, 250000, 12, false},     // E
    {"3390140000", "DIARIAS - CIVIL", Retencoes::Nenhuma, 60000, 8, false},                                      // F
    {"3390470000", "OBRIGACOES TRIBUTARIAS E CONTRIBUTIVAS", Retencoes::Nenhuma, 300000, 3, false},              // G
    {"3390920000", "DESPESAS DE EXERCICIOS ANTERIORES", Retencoes::Nenhuma, 350000, 2, false},                   // H
    {"4490510000", "OBRAS E INSTALACOES", Retencoes::ServicoPJ, 6000000, 4, false},                              // I
    {"4490520000", "EQUIPAMENTOS E MATERIAL PERMANENTE", Retencoes::Nenhuma, 1200000, 6, false},                 // J
    {"3390320000", "MATERIAL, BEM OU SERVICO PARA DISTRIBUICAO GRATUITA", Retencoes::Nenhuma, 200000, 8, false}, // K
    {"3390480000", "OUTROS AUXILIOS FINANCEIROS A PESSOAS FISICAS", Retencoes::Nenhuma, 40000, 10, false},       // L
    {"3290210000", "JUROS SOBRE A DIVIDA POR CONTRATO", Retencoes::Nenhuma, 1500000, 2, false},                  // M
    {"4690710000", "PRINCIPAL DA DIVIDA CONTRATUAL RESGATADO", Retencoes::Nenhuma, 3000000, 2, false},           // N
    {"3190010000", "APOSENTADORIAS, RESERVA REMUNERADA E REFORMAS", Retencoes::Folha, 0, 0, true},               // O
    {"3190030000", "PENSOES DO RPPS E DO MILITAR", Retencoes::Folha, 0, 0, true},                                // P
};

// The revenue codes the year collects, each with the STN code of the 2018
// to 2021 chart that edition kVersaoReceitaFiscal links it to (edition 1
// links a code to itself). The pension fund's contributions are those the
// RPPS annex reads in their own lines: the servants' under 121801, the
// employer's under 121803.
struct ReceitaFixa {
    const char* codigo;
    const char* stn;
    const char* descr;
    const char* fonte;
    int peso;
};
inline const ReceitaFixa kReceitas[] = {
    {"1112500100", "1118011101", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", "001", 8},
    {"1112530100", "1118014101", "IMPOSTO SOBRE TRANSMISSAO INTER VIVOS DE BENS IMOVEIS", "001", 3},
    {"1114511100", "1118023101", "IMPOSTO SOBRE SERVICOS DE QUALQUER NATUREZA", "001", 10},
    {"1113031100", "1113031101", "IMPOSTO DE RENDA RETIDO NA FONTE - TRABALHO", "001", 4},
    {"1121010100", "1121010101", "TAXAS PELO EXERCICIO DO PODER DE POLICIA", "001", 2},
    {"1718012100", "1718012101", "COTA-PARTE DO FUNDO DE PARTICIPACAO DOS MUNICIPIOS", "001", 30},
    {"1728011100", "1728011101", "COTA-PARTE DO ICMS", "001", 20},
    {"1321001100", "1321001101", "REMUNERACAO DE DEPOSITOS BANCARIOS", "001", 1},
    {"1718061100", "1718061101", "TRANSFERENCIAS DA LC 87/1996", "001", 2},
    {"1728021100", "1728021101", "OUTRAS COMPENSACOES FINANCEIRAS", "001", 1},
    {"1751500100", "1758011101", "TRANSFERENCIAS DO FUNDEB - IMPOSTOS", "112", 10},
    {"1751500200", "1718091101", "TRANSFERENCIAS DO FUNDEB - COMPLEMENTACAO", "113", 3},
    {"1718051100", "1718051101", "TRANSFERENCIA DO SALARIO-EDUCACAO", "190", 2},
    {"1713311100", "1713311101", "TRANSFERENCIAS DO SUS - ATENCAO PRIMARIA", "214", 8},
    {"1215011100", "1218011101", "CONTRIBUICAO DO SERVIDOR AO REGIME PROPRIO", "410", 3},
    {"1215011200", "1218031101", "CONTRIBUICAO PATRONAL AO REGIME PROPRIO", "410", 4},
};

struct FonteFixa {
    const char* codigo;
    const char* descr;
};
inline const FonteFixa kFontes[] = {
    {"001", "Recursos Ordinarios"},
    {"111", "Receitas de Impostos e de Transferencia de Impostos - Educacao"},
    {"211", "Receitas de Impostos e de Transferencia de Impostos - Saude"},
    {"213", "Transferencias Fundo a Fundo de Recursos do SUS provenientes do Governo Estadual"},
    {"112", "Transferencias do FUNDEB - Impostos 70%"},
    {"113", "Transferencias do FUNDEB - Impostos 30%"},
    {"115", "Transferencias do FUNDEB 30% - Complementacao da Uniao - VAAF"},
    {"190", "Outros Recursos Vinculados a Educacao"},
    {"214", "Transferencias Fundo a Fundo de Recursos do SUS"},
    {"410", "Recursos vinculados ao RPPS - Fundo em Capitalizacao"},
};

inline const char* const kNomes[] = {"JOSE",      "MARIA",   "ANTONIO", "FRANCISCA", "JOAO",  "ANA",
                                     "FRANCISCO", "LUCIANA", "CARLOS",  "PAULA",     "PEDRO", "SEVERINA",
                                     "RAIMUNDO",  "TEREZA",  "MANOEL",  "JULIANA"};
inline const char* const kSobrenomes[] = {"DA SILVA", "DOS SANTOS", "PEREIRA",  "ALVES",   "FERREIRA",
                                          "LIMA",     "GOMES",      "COSTA",    "RIBEIRO", "MARTINS",
                                          "CARVALHO", "ARAUJO",     "MEDEIROS", "DANTAS"};
inline const char* const kRamos[] = {"COMERCIO DE MATERIAIS",
                                     "CONSTRUTORA",
                                     "DISTRIBUIDORA",
                                     "SERVICOS MEDICOS",
                                     "TRANSPORTES",
                                     "PAPELARIA",
                                     "INFORMATICA",
                                     "COMBUSTIVEIS",
                                     "ALIMENTOS",
                                     "ENGENHARIA",
                                     "DISTRIBUIDORA DE MEDICAMENTOS",
                                     "SERVICOS DE LIMPEZA"};
inline const char* const kFantasias[] = {"NORDESTE", "SERTAO",    "ITAPUA",   "BOA VISTA", "PIONEIRA", "ALIANCA",
                                         "POTIGUAR", "SAO JORGE", "PLANALTO", "CENTRAL",   "UNIAO",    "PROGRESSO"};

// The SEFIP worker category of service providers who are not employees
// (contribuinte individual) and the occupations (CBO families) of the
// people a city hires for services.
inline const char* const kCategoriaPrestador = "13";
struct CboFixo {
    const char* codigo;
    const char* descr;
};
inline const CboFixo kCbos[] = {
    {"07152", "TRABALHADORES DE ESTRUTURAS DE ALVENARIA"},
    {"05143", "TRABALHADORES NOS SERVICOS DE MANUTENCAO DE EDIFICACOES"},
    {"07823", "MOTORISTAS DE VEICULOS DE PEQUENO E MEDIO PORTE"},
    {"02231", "MEDICOS"},
    {"03222", "TECNICOS E AUXILIARES DE ENFERMAGEM"},
    {"02394", "PROGRAMADORES, AVALIADORES E ORIENTADORES DE ENSINO"},
    {"05132", "COZINHEIROS"},
    {"02625", "ATORES, DIRETORES DE ESPETACULOS E AFINS"},
};

// Service providers a small year needs at least, so that the SEFIP and
// DIRF files have workers to list.
inline constexpr int kPrestadoresMinimos = 24;

} // namespace tavrin::gerador
